#pragma once

// The files of a model folder, as set-up puts them there.
namespace ppocr::model_files {

inline constexpr const char* kDetection = "ch_PP-OCRv4_det_infer.onnx";
inline constexpr const char* kRecognition = "ch_PP-OCRv4_rec_infer.onnx";
inline constexpr const char* kCharacters = "ppocr_keys_v1.txt";

}  // namespace ppocr::model_files
