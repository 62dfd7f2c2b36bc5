#pragma once

// The stages of a drawing's opening and closing, each marked where it ends,
// so that a benchmark can tell which stage a slower opening lost its time
// in. Nothing is measured unless a recorder is set; the program never sets
// one. One recorder serves the program and the drawing control's library
// alike (an inline variable is one object in every library that uses it).

namespace files {

using StageRecorder = void (*)(const char* stage);

inline StageRecorder gStageRecorder = nullptr;

inline void markStage(const char* stage)
{
    if (gStageRecorder)
        gStageRecorder(stage);
}

} // namespace files
