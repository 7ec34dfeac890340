#!/usr/bin/python3
"""fuse_hard_swish.py IN.onnx OUT.onnx

Build step before ONNX Runtime's optimizations: the PP-OCR models compute
every hard-swish activation, x * relu6(x + 3) / 6, as four operators (Add,
Clip, Mul, Div), each a pass over a whole feature map, which ONNX Runtime
does not fuse. This writes them as x * HardSigmoid(x) with alpha 1/6 and
beta 1/2, the same function in two passes; HardSigmoid exists in every
opset the models use, so nothing else in them changes.
"""

import collections
import sys

import onnx
from onnx import helper, numpy_helper


def constant_values(graph):
    values = {}
    for node in graph.node:
        if node.op_type == "Constant" and node.attribute:
            values[node.output[0]] = numpy_helper.to_array(node.attribute[0].t)
    for initializer in graph.initializer:
        values[initializer.name] = numpy_helper.to_array(initializer)
    return values


def fuse(graph):
    values = constant_values(graph)
    consumers = collections.defaultdict(list)
    for node in graph.node:
        for name in node.input:
            consumers[name].append(node)

    def is_scalar(name, expected):
        value = values.get(name)
        return (value is not None and value.size == 1 and
                abs(float(value.reshape(-1)[0]) - expected) < 1e-6)

    def clip_bounds(clip):
        low = high = None
        for attribute in clip.attribute:  # opset 6 to 10
            if attribute.name == "min":
                low = attribute.f
            elif attribute.name == "max":
                high = attribute.f
        if len(clip.input) > 1 and clip.input[1] in values:  # opset 11 on
            low = float(values[clip.input[1]].reshape(-1)[0])
        if len(clip.input) > 2 and clip.input[2] in values:
            high = float(values[clip.input[2]].reshape(-1)[0])
        return low, high

    def only_consumer(node, op_type):
        found = consumers[node.output[0]]
        if len(found) == 1 and found[0].op_type == op_type:
            return found[0]
        return None

    replaced = {}  # the Div ending a pattern -> its two new nodes
    dropped = set()
    for add in graph.node:
        if add.op_type != "Add" or len(add.input) != 2:
            continue
        others = [name for name in add.input if not is_scalar(name, 3.0)]
        if len(others) != 1:
            continue
        x = others[0]
        clip = only_consumer(add, "Clip")
        if clip is None or clip_bounds(clip) != (0.0, 6.0):
            continue
        mul = only_consumer(clip, "Mul")
        if mul is None or sorted(mul.input) != sorted([x, clip.output[0]]):
            continue
        div = only_consumer(mul, "Div")
        if (div is None or div.input[0] != mul.output[0] or
                not is_scalar(div.input[1], 6.0)):
            continue
        gate = div.output[0] + "_hard_sigmoid"
        replaced[id(div)] = [
            helper.make_node("HardSigmoid", [x], [gate],
                             alpha=1.0 / 6.0, beta=0.5),
            helper.make_node("Mul", [x, gate], [div.output[0]]),
        ]
        dropped.update((id(add), id(clip), id(mul)))

    nodes = []
    for node in graph.node:
        if id(node) in replaced:
            nodes.extend(replaced[id(node)])
        elif id(node) not in dropped:
            nodes.append(node)
    del graph.node[:]
    graph.node.extend(nodes)
    return len(replaced)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: fuse_hard_swish.py IN.onnx OUT.onnx\n")
        return 2
    model = onnx.load(argv[1])
    count = fuse(model.graph)
    onnx.checker.check_model(model)
    onnx.save(model, argv[2])
    print(f"{argv[1]}: {count} hard-swish activations fused")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
