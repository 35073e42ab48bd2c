#pragma once

#include <cstdint>
#include <string_view>

// The program's numbered user messages: the selected language's translator is asked first,
// the built-in English catalogue answers when it has nothing. Thread rule: one thread; the
// translator pointer is a plain process-wide value set once at start-up.
namespace Vantrel::Common {

// Supplied by a language library; the returned text stays owned by it and must outlive the
// use of the result of GetMessageText.
class IMessageTranslator {
  public:
    virtual ~IMessageTranslator() = default;
    // Null or an empty text makes the catalogue use its built-in text.
    virtual const char16_t* Translate(std::uint32_t number) = 0;
};

// Installs the process-wide translator (not owned; null means English).
void SetMessageTranslator(IMessageTranslator* translator);

// The text of the message number; empty for numbers without a text, and empty when the
// translator throws. Never throws itself.
[[nodiscard]] std::u16string_view GetMessageText(std::uint32_t number) noexcept;

// The built-in English text alone (empty for numbers without a text).
[[nodiscard]] std::u16string_view GetBuiltInMessageText(std::uint32_t number) noexcept;

} // namespace Vantrel::Common
