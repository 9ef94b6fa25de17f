// Marks on a frame for the frame times (TAVOLETTE_FRAME_STATS): a scene marks the frames on which it does
// something worth timing on its own (an eating stage's bite), and the host's stats, when asked for, give the
// mean and worst of the marked frames as well as of all. A mark is one pointer written, read only by the stats.
#pragma once

namespace eng {

namespace detail {
inline const char* frameMark = nullptr;
}

// Marks the frame being made with `what` (a name that lives as long as the program: a literal); the last
// mark of a frame is the one kept.
inline void markFrame(const char* what) { detail::frameMark = what; }

// The frame's mark (null when none), cleared for the next frame.
inline const char* takeFrameMark() {
    const char* m = detail::frameMark;
    detail::frameMark = nullptr;
    return m;
}

}  // namespace eng
