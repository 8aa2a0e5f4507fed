/*
 * Installs itself as the message-box service on construction and puts the previous service back on
 * destruction, so instances nest. Each box shown is recorded, then answered from the queue.
 */
#include "support/scripted_msgbox.h"

namespace testsupport {

ScriptedMessageBox::ScriptedMessageBox() : previous_(platform::SetMessageBoxService(this)) {}

ScriptedMessageBox::ScriptedMessageBox(std::initializer_list<int> answers) : ScriptedMessageBox()
{
    Answer(answers);
}

ScriptedMessageBox::~ScriptedMessageBox() { platform::SetMessageBoxService(previous_); }

int ScriptedMessageBox::Show(const platform::MessageBoxRequest& request)
{
    calls_.push_back({request.window, request.owner, request.text, request.caption, request.flags});
    // An empty queue falls back to the default answer for the box's flags.
    if (answers_.empty())
        return platform::DefaultAnswer(request.flags);
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace testsupport
