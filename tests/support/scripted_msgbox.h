#pragma once
// A message-box service for tests: records every box and answers from a
// script (the box's default button once the script is used up). Installs
// itself while it lives.
#include <QString>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/msgbox.h"

namespace testsupport {

class ScriptedMessageBox : public platform::MessageBoxService {
public:
    struct Call {
        QWidget* window;
        QWidget* owner;
        QString text;
        QString caption;
        unsigned flags;
        std::string Text() const { return text.toStdString(); }
        std::string Caption() const { return caption.toStdString(); }
    };

    ScriptedMessageBox();
    explicit ScriptedMessageBox(std::initializer_list<int> answers);
    ~ScriptedMessageBox() override;
    ScriptedMessageBox(const ScriptedMessageBox&) = delete;
    ScriptedMessageBox& operator=(const ScriptedMessageBox&) = delete;

    // Queues answers for the next boxes.
    void Answer(int answer) { answers_.push_back(answer); }
    void Answer(std::initializer_list<int> answers) { answers_.insert(answers_.end(), answers); }

    int Show(const platform::MessageBoxRequest& request) override;

    const std::vector<Call>& Calls() const { return calls_; }
    const Call& Last() const { return calls_.back(); }
    std::size_t Count() const { return calls_.size(); }
    void Clear() { calls_.clear(); }

private:
    platform::MessageBoxService* previous_;
    std::deque<int> answers_;
    std::vector<Call> calls_;
};

}  // namespace testsupport
