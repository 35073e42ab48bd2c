#pragma once

#include "common/MessageReporting.h"

#include <iosfwd>
#include <optional>

namespace Vantrel::Common {

// A message listener for command-line tools: writes "error: ...", "warning: ..." or
// "info: ..." lines in UTF-8 to the stream it was given (not owned; it must outlive the
// listener); severities above 4 are not shown. It can ask only when constructed with a scripted
// answer, which it then gives to every question after printing it. One thread.
class ConsoleMessageListener : public QSR::IMessageListener {
  public:
    explicit ConsoleMessageListener(std::ostream& out,
                                    std::optional<QSR::TAskAnswer> scriptedAnswer = std::nullopt)
        : out(out), scriptedAnswer(scriptedAnswer) {}

    void ShowMessage(QSR::TMessageSeverity severity, std::u16string_view text) override;
    bool CanAsk() override { return scriptedAnswer.has_value(); }
    QSR::TAskAnswer Ask(QSR::TMessageSeverity severity,
                        QSR::TAskButtons buttons,
                        std::u16string_view text) override;

  private:
    std::ostream& out;
    std::optional<QSR::TAskAnswer> scriptedAnswer;
};

} // namespace Vantrel::Common
