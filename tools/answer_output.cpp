#include "tools/answer_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace brickcalc {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t stop_signal = 0;

extern "C" void OnStopSignal(int signo) {
    stop_signal = signo;
}

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStopSignals) {
        sigaddset(&set, s);
    }
    return set;
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_mask = StopSignalSet();
    // No SA_RESTART: a read or write that is waiting returns at once. The
    // handler is reset on its first call, so that a second signal ends the
    // tool.
    action.sa_flags = SA_RESETHAND;
    for (int s : kStopSignals) {
        struct sigaction old {};
        sigaction(s, nullptr, &old);
        if (old.sa_handler != SIG_IGN) {
            sigaction(s, &action, nullptr);
        }
    }
}

bool StopRequested() {
    return stop_signal != 0;
}

void EndByStopSignal() {
    const int signo = stop_signal;
    std::signal(signo, SIG_DFL);
    const sigset_t set = StopSignalSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signo);
    std::_Exit(128 + signo);  // not reached: the default action ends the process
}

TAnswerOutput::TResult TAnswerOutput::Write(std::string_view answers) {
    while (!answers.empty()) {
        std::string_view piece = answers;
        if (StopRequested()) {
            if (!midLine_) {
                return TResult::Stopped;
            }
            const std::size_t feed = answers.find('\n');
            piece = answers.substr(0, feed == std::string_view::npos ? feed : feed + 1);
        }
        // A signal that comes while the write waits for the reader ends it
        // early, with what was taken so far or with EINTR.
        const ssize_t n = write(STDOUT_FILENO, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return TResult::Failed;
        }
        midLine_ = piece[static_cast<std::size_t>(n) - 1] != '\n';
        answers.remove_prefix(static_cast<std::size_t>(n));
    }
    return StopRequested() ? TResult::Stopped : TResult::Written;
}

bool TAnswerOutput::WaitForInput() {
#ifdef __EMSCRIPTEN__
    // WebAssembly under node has no ppoll, and no signal reaches the program
    // (node ends on one itself): the read that follows does the waiting.
    return !StopRequested();
#else
    // The signals are held back until ppoll lets them in while it waits: one
    // that came just before the wait began is not missed.
    const sigset_t stops = StopSignalSet();
    sigset_t open;
    sigprocmask(SIG_BLOCK, &stops, &open);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (!StopRequested() && ppoll(&input, 1, nullptr, &open) < 0 && errno == EINTR) {
    }
    sigprocmask(SIG_SETMASK, &open, nullptr);
    return !StopRequested();
#endif
}

}  // namespace brickcalc
