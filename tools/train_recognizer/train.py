"""Fine-tunes the layers of the PP-OCRv4 recognition model that follow its
convolutional backbone (the SVTR neck and the CTC head) on lines drawn the
ways desktops draw text, and writes the whole model back with the new
weights, every node and shape as before.

    train.py ORIGINAL_MODEL CHARACTER_LIST WORK_DIR OUT_MODEL

WORK_DIR holds the lines (lines-*.bin, from training-lines, made from the
backbone this script writes there first: see train.sh). Seeded: the same
lines give the same model on the same machine. Runs on the CPU.
"""

import glob
import random
import sys
import time

import numpy as np
import onnx
import onnx.utils
import torch

from onnx_graph import OnnxGraph

# The backbone's output: the cut between the layers kept and those trained.
CUT = "p2o.AveragePool.1"
SEED = 20261217
EPOCHS = 2
BATCH = 16  # lines a step, all of the same length: the neck attends over
            # the whole line, so padding would change what it computes
LEARNING_RATE = 1e-4
VALIDATION_SHARE = 0.05
# Weight of the pull towards the original model's readings: the lines teach
# the new renderings, and the pull keeps what the model read well before
# (without it, common characters it read right began to drift).
KEEP_WEIGHT = 1.0


def read_features(path):
    data = open(path, "rb").read()
    records, at = [], 0
    while at < len(data):
        steps = int.from_bytes(data[at:at + 2], "little")
        length = int.from_bytes(data[at + 2:at + 4], "little")
        text = data[at + 4:at + 4 + length].decode("utf-8")
        at += 4 + length
        features = np.frombuffer(data, np.float16, 480 * steps, at).reshape(480, 1, steps)
        at += features.nbytes
        records.append((text, features))
    return records


def write_backbone(model, out):
    onnx.utils.extract_model(model, out, ["x"], [CUT])


class Head(torch.nn.Module):
    """The model from the cut on: the graph's nodes that follow it."""

    def __init__(self, graph):
        super().__init__()
        self.graph = graph

    def forward(self, features):
        return self.graph.logits_from({CUT: features})


def batches_of(samples):
    """The samples in batches of lines of one length, in a random order."""
    by_length = {}
    for sample in samples:
        by_length.setdefault(sample[1].shape[2], []).append(sample)
    batches = []
    for length in sorted(by_length):
        group = by_length[length]
        random.shuffle(group)
        batches += [group[i:i + BATCH] for i in range(0, len(group), BATCH)]
    random.shuffle(batches)
    return batches


def encode(text, index):
    out = []
    for c in text:
        if c not in index:
            return None
        out.append(index[c])
    return out


def greedy(logits, characters):
    best = logits.argmax(-1).tolist()
    out, previous = [], 0
    for c in best:
        if c != previous and c != 0:
            out.append(characters[c])
        previous = c
    return "".join(out).strip()


def distance(a, b):
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        previous, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            previous, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, previous + (ca != cb))
    return row[-1]


def error_rate(head, samples, characters):
    errors = total = 0
    with torch.no_grad():
        for text, features, _ in samples:
            read = greedy(head(torch.from_numpy(features.astype(np.float32))[None])[0], characters)
            errors += distance(text.replace(" ", ""), read.replace(" ", ""))
            total += len(text.replace(" ", ""))
    return errors / max(1, total)


def main():
    model_path, characters_path, work, out_path = sys.argv[1:5]
    torch.manual_seed(SEED)
    random.seed(SEED)
    torch.set_num_threads(1)
    characters = [""] + [l.rstrip("\n") for l in open(characters_path, encoding="utf-8")] + [" "]
    index = {c: i for i, c in enumerate(characters) if c}
    samples = []
    for path in sorted(glob.glob(work + "/lines-*.bin")):
        for text, features in read_features(path):
            labels = encode(text, index)
            if labels and len(labels) <= features.shape[2]:
                samples.append((text, features, labels))
    random.shuffle(samples)
    held = int(len(samples) * VALIDATION_SHARE)
    validation, training = samples[:held], samples[held:]
    print("lines: %d training, %d validation" % (len(training), len(validation)), flush=True)

    graph = OnnxGraph(model_path)
    head = Head(graph)
    original = Head(OnnxGraph(model_path)).requires_grad_(False)
    before = error_rate(head, validation, characters)
    print("validation character errors before: %.4f" % before, flush=True)
    parameters = [p for p in graph.parameters()]
    optimizer = torch.optim.AdamW(parameters, lr=LEARNING_RATE, weight_decay=0.0)
    ctc = torch.nn.CTCLoss(blank=0, reduction='mean', zero_infinity=True)
    steps_total = EPOCHS * len(batches_of(training))
    schedule = torch.optim.lr_scheduler.OneCycleLR(optimizer, LEARNING_RATE, total_steps=steps_total, pct_start=0.1)
    step = 0
    for epoch in range(EPOCHS):
        started, running = time.time(), 0.0
        for batch in batches_of(training):
            optimizer.zero_grad()
            features = torch.from_numpy(np.stack([f for _, f, _ in batch]).astype(np.float32))
            log_probs = head(features).log_softmax(-1)
            with torch.no_grad():
                original_log_probs = original(features).log_softmax(-1)
            keep = torch.nn.functional.kl_div(log_probs, original_log_probs, log_target=True,
                                              reduction="none").sum(-1).mean()
            log_probs = log_probs.transpose(0, 1)
            targets = torch.tensor([c for _, _, labels in batch for c in labels])
            loss = ctc(log_probs, targets, torch.tensor([log_probs.shape[0]] * len(batch)),
                       torch.tensor([len(labels) for _, _, labels in batch])) + KEEP_WEIGHT * keep
            loss.backward()
            running += loss.item()
            optimizer.step()
            schedule.step()
            step += 1
            if step % 100 == 0:
                print("epoch %d step %d/%d loss %.4f (%.0f s)" % (epoch, step, steps_total, running / 100,
                                                                time.time() - started), flush=True)
                running = 0.0
        print("epoch %d: validation character errors %.4f" % (epoch, error_rate(head, validation, characters)),
              flush=True)
        graph.save(out_path)
    print("written", out_path)


if __name__ == "__main__":
    main()
