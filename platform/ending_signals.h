#pragma once
// A run ended by a signal (Ctrl-C, SIGTERM, SIGPIPE for an output on a pipe
// whose reader has gone, SIGXCPU past a CPU limit, SIGUSR1, any other whose
// default action ends the process) first undoes what it would leave half done:
// the new file of a replacement (replace_file.h) is removed, and a status
// line drawn on standard error's terminal is erased. Then it ends as the
// signal would. A signal the run was started with ignored (nohup, a
// background job of a script) stays ignored.

// Installs the handlers; a second call changes nothing.
void CleanUpOnEndingSignals();
// What those handlers undo, for another end that cannot allocate (memory
// that ran out): async-signal-safe calls only.
void UndoHalfDoneInHandler();
// Hands in what else they undo: the remover of a replacement's new file
// (replace_file.h), itself async-signal-safe. One is kept; a second call
// replaces it.
using HandlerUndo = void (*)();
void UndoAlsoInHandler(HandlerUndo undo);
// What erases a status line: to column 1, then to the end of the line.
inline constexpr char kEraseStatusLine[] = "\r\033[K";
// Whether a status line stands on standard error's terminal now, so that
// an ending signal erases it.
void SetStatusLineShown(bool shown);
// A write past the file-size limit (ulimit -f) fails with EFBIG instead of
// ending the run by SIGXFSZ, so the run says so and cleans up.
void FailWritesPastTheSizeLimit();
