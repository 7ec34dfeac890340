#!/bin/bash
# Fine-tunes the recognition model on chat lines drawn the ways desktops
# draw text, and writes it to platform/ppocr/models/chat-recognition/. A
# developer's step, run by hand: never by the build, the tests or CI.
#
#   tools/train_recognizer/train.sh [WORK_DIR]
#
# Needs a default build (scripts/build.sh default), and Debian's
# python3-torch and fonts:
#   apt-get install python3-torch fonts-arphic-ukai fonts-arphic-gbsn00lp \
#     fonts-arphic-gkai00mp fonts-droid-fallback fonts-lxgw-wenkai
# and, for a training ten times as fast, OpenBLAS as the system's BLAS
# (libopenblas0-pthread; Debian's PyTorch uses whichever libblas.so.3 is
# chosen). Takes about 45 minutes on two idle cores.
#
# What the model sees, and what it never sees:
# - Text: the Chinese message catalogues of the installed Debian packages
#   and their English originals, generated tokens and random strings of the
#   character list (training_text.py); the benchmark's word pools are never
#   used.
# - Pictures: seeds from 3,000,001 on; the benchmark's tuning set starts at
#   1 and its test set at 1,000,001.
# - Families: the benchmark's three tuning families and six others. The
#   benchmark's held-out family (WenQuanYi Zen Hei) is never drawn.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-$root/build/train-recognizer}
models=$root/third_party/ocr-models
out=$root/platform/ppocr/models/chat-recognition
python=/usr/bin/python3
families=("Noto Sans CJK SC" "WenQuanYi Micro Hei" "AR PL UMing CN"
  "Noto Serif CJK SC" "AR PL UKai CN" "AR PL SungtiL GB" "AR PL KaitiM GB"
  "Droid Sans Fallback" "LXGW WenKai")
# The lines' pictures: first seed and count of each part; the parts are
# drawn at the same time.
parts=("3000001 200" "3000201 200" "3000401 200" "3000601 200" "3000801 200"
  "3001001 200" "3001201 200")

mkdir -p "$work"
cd "$root/tools/train_recognizer"
"$python" training_text.py "$models/ppocr_keys_v1.txt" 200000 1 >"$work/messages.txt"
"$python" -c "import train; train.write_backbone('$models/ch_PP-OCRv4_rec_infer.onnx', '$work/backbone.onnx')"
drawers=()
for part in "${!parts[@]}"; do
  read -r first count <<<"${parts[$part]}"
  "$root/build/default/bin/training-lines" "$work/messages.txt" "$first" \
    "$count" "$work/backbone.onnx" "$work/lines-$part.bin" "${families[@]}" &
  drawers+=($!)
done
for drawer in "${drawers[@]}"; do wait "$drawer"; done  # each one's failure stops the script
OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 "$python" train.py \
  "$models/ch_PP-OCRv4_rec_infer.onnx" "$models/ppocr_keys_v1.txt" \
  "$work" "$out/ch_PP-OCRv4_rec_chat.onnx"
(cd "$out" && sha256sum ch_PP-OCRv4_rec_chat.onnx >ch_PP-OCRv4_rec_chat.onnx.sha256)
