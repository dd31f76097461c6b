// The sample host's waits: between its actions, until the pages have nothing
// left to do now, and for a time it is told to let pass. Their posted
// requests (ExecFunc from load listeners or timers, script errors) reach the
// host as run-script events; those run, and what they start runs, meanwhile.
#pragma once

namespace preshost {

class SampleHost;

// Waits until the engine has nothing to do now (no task, no timer due) and
// no run-script event is left for |host| to handle, handling them meanwhile.
// A page that never settles (a timer that always fires at once) is waited
// for a few seconds at most.
void LetPagesSettle(const SampleHost& host);

// Runs the host's event loop, with the pages running, until |milliseconds|
// have passed, never less.
void LetTimePass(int milliseconds);

}  // namespace preshost
