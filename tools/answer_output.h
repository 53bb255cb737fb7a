// Standard output of the report tool's data forms, and the signals that ask
// it to stop.
//
//   answers (whole lines) --TAnswerOutput::Write--> write(2) on standard output
//   SIGTERM, SIGINT, SIGHUP --> a flag --> Write stops at the next line boundary,
//   WaitForInput returns --> EndByStopSignal: the tool ends by that signal
//
// A program reading the answers never gets a cut line. On the first of these
// signals the answer being written is finished if some of it is out, else
// dropped; nothing more is written or read, and the tool then ends by the
// same signal (its default action), so that its parent sees how it ended. A
// second signal ends the tool at once, as without this: for a reader that
// never reads the rest of the line.
#pragma once

#include <string_view>

namespace brickcalc {

// From here on, the three signals set the flag instead of ending the tool
// (a signal that was ignored when the tool started stays ignored).
void CatchStopSignals();
bool StopRequested();
// Ends the tool by the signal that asked it to stop.
[[noreturn]] void EndByStopSignal();

class TAnswerOutput {
  public:
    enum class TResult { Written, Stopped, Failed };
    // `answers` is whole lines; Stopped when a signal came, everything
    // written then ending at a line boundary.
    TResult Write(std::string_view answers);
    // Waits until standard input can be read; false when a signal came.
    static bool WaitForInput();

  private:
    bool midLine_ = false;  // part of an answer is out, its line feed is not
};

}  // namespace brickcalc
