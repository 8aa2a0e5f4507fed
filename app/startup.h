#pragma once
// The process around the main form. Five services live from start to exit
// and are reached by every part of the program: the settings object with the
// single-instance lock, the main catalog, the help-topic catalog, the event
// bus and the model controller. They are built in this order, each using the
// earlier ones, and destroyed in the reverse order; after them come the
// program's static tables, then the main form.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class TForm1;
class indEnviron;
class indMain;

// Builds the five services once (a second call does nothing). `args` are the
// command-line arguments (checked for "/setup").
void CreateGlobalObjects(const std::vector<std::string>& args);
// Destroys them in the reverse order; the settings are written by the first
// instance only.
void DestroyGlobalObjects();
// The program's static tables, in their order (after the five services).
void BuildStaticTables();

// The entry point's work once the services exist: nothing but exit code 0
// when another instance runs; otherwise the main form (kept in `form`), the
// message loop until it closes, and the controller's window parts released.
// Anything thrown reaches the user as a message. Returns 0.
int RunMainForm(QApplication& app, std::unique_ptr<TForm1>& form);

// The whole program (what main runs): platform services, the five services,
// the static tables, the main form, and the exit in reverse order.
int RunProgram(int argc, char** argv);

// Tests: each start-up and shut-down step reports its name ("create
// indEnviron", ..., "destroy indEnviron").
void SetStartupTrace(std::function<void(const std::string& step)> trace);
