#pragma once

#include "common/MessageReporting.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace Vantrel::Common {

// A message listener for tests: records every message and question in order and answers
// questions from a script (then with the default answer). Install it with SetMessageListener
// and remove it before it goes away (ScopedMessageListener does both). One thread.
class RecordingMessageListener : public QSR::IMessageListener {
  public:
    struct Entry {
        bool asked = false;
        QSR::TMessageSeverity severity = 0;
        QSR::TAskButtons buttons = QSR::kOkCancel;
        std::u16string text;
    };

    RecordingMessageListener() = default;
    explicit RecordingMessageListener(bool canAsk) : canAsk(canAsk) {}

    void ShowMessage(QSR::TMessageSeverity severity, std::u16string_view text) override {
        entries.push_back({false, severity, QSR::kOkCancel, std::u16string(text)});
    }
    bool CanAsk() override { return canAsk; }
    QSR::TAskAnswer Ask(QSR::TMessageSeverity severity,
                        QSR::TAskButtons buttons,
                        std::u16string_view text) override {
        entries.push_back({true, severity, buttons, std::u16string(text)});
        if (answers.empty()) {
            return defaultAnswer;
        }
        const QSR::TAskAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Answers for the next questions, in order.
    void ScriptAnswers(std::initializer_list<QSR::TAskAnswer> next) {
        answers.insert(answers.end(), next);
    }
    void SetDefaultAnswer(QSR::TAskAnswer answer) { defaultAnswer = answer; }

    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries; }
    [[nodiscard]] std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (const auto& entry : entries) {
            texts.push_back(entry.text);
        }
        return texts;
    }
    void Clear() { entries.clear(); }

  private:
    bool canAsk = true;
    QSR::TAskAnswer defaultAnswer = QSR::kAnswerCancel;
    std::deque<QSR::TAskAnswer> answers;
    std::vector<Entry> entries;
};

// Installs a listener for the lifetime of the guard and restores "no listener" afterwards.
class ScopedMessageListener {
  public:
    explicit ScopedMessageListener(QSR::IMessageListener& listener) {
        SetMessageListener(&listener);
    }
    ~ScopedMessageListener() { SetMessageListener(nullptr); }
    ScopedMessageListener(const ScopedMessageListener&) = delete;
    ScopedMessageListener& operator=(const ScopedMessageListener&) = delete;
};

} // namespace Vantrel::Common
