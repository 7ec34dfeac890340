#pragma once

// The files of a model folder, as the build puts them there: the PP-OCRv4
// models with ONNX Runtime's graph optimizations already applied, saved in
// ONNX Runtime's own format, and the recognition model's character list.
namespace ppocr::model_files {

inline constexpr const char* kDetection = "ch_PP-OCRv4_det_opt.ort";
inline constexpr const char* kRecognition = "ch_PP-OCRv4_rec_opt.ort";
inline constexpr const char* kCharacters = "ppocr_keys_v1.txt";

}  // namespace ppocr::model_files
