/*
 * Holds what the reader verbs share: splitting their arguments, opening the file and printing PDF
 * values as text. PrintObject chooses the form by type and calls itself for array elements and,
 * through PrintEntries, for dictionary values. A value starts at the current position of the line
 * and ends without a line break, so the caller writes the indent before it and the break after it.
 */
#include "tools/qst-probe/ProbeReader.h"

#include "tools/qst-probe/ProbeVerb.h"

#include <charconv>
#include <stdexcept>

namespace Vantrel::Probe {

using QST::PdfType;
using QST::S_PDF_Object;

namespace {

// A single byte outside printable ASCII, line breaks and tabs aside, makes the whole string print
// as hex. An empty string counts as printable and prints as "()".
bool Printable(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t c : bytes) {
        if ((c < 0x20 || c > 0x7E) && c != '\n' && c != '\r' && c != '\t') {
            return false;
        }
    }
    return true;
}

void PrintString(std::ostream& out, std::span<const std::uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (!Printable(bytes)) {
        out << '<';
        for (std::uint8_t c : bytes) {
            // The high half of the byte comes first, so the byte 0x4F prints as "4F".
            out << kHex[c >> 4] << kHex[c & 15];
        }
        out << '>';
        return;
    }
    out << '(';
    for (std::uint8_t c : bytes) {
        switch (c) {
        // Parentheses are escaped even when they are balanced, so the first bare ")" always ends
        // the string.
        case '(':
        case ')':
        case '\\':
            out << '\\' << static_cast<char>(c);
            break;
        // Line breaks are written as escapes to keep a string on one output line.
        case '\n':
            out << "\\n";
            break;
        case '\r':
            out << "\\r";
            break;
        case '\t':
            out << "\\t";
            break;
        default:
            out << static_cast<char>(c);
        }
    }
    out << ')';
}

void PrintName(std::ostream& out, std::span<const std::uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out << '/';
    for (std::uint8_t c : bytes) {
        // The space is not plain, so the name "A B" prints as "/A#20B". "#" is escaped as well,
        // since otherwise a name that contains "#20" would look the same as one with a space.
        const bool plain = c > 0x20 && c < 0x7F && c != '#' && c != '/' && c != '(' && c != ')' &&
                           c != '<' && c != '>' && c != '[' && c != ']' && c != '{' && c != '}' &&
                           c != '%';
        if (plain) {
            out << static_cast<char>(c);
        } else {
            out << '#' << kHex[c >> 4] << kHex[c & 15];
        }
    }
}

void Indent(std::ostream& out, int indent) {
    out << std::string(static_cast<std::size_t>(indent), ' ');
}

// Entries stand two blanks deeper than the closing ">>", which lines up with the line the
// dictionary began on. Each value gets the deeper indent, so a nested dictionary closes under its
// own key.
void PrintEntries(std::ostream& out, const S_PDF_Object& object, int indent) {
    out << "<<\n";
    for (const QST::S_PDF_DictEntry* e = object.entries.get(); e; e = e->next.get()) {
        Indent(out, indent + 2);
        PrintName(out, e->key->Payload());
        out << ' ';
        PrintObject(out, *e->value, indent + 2);
        out << '\n';
    }
    Indent(out, indent);
    out << ">>";
}

} // namespace

ReaderArgs ParseReaderArgs(std::span<const std::string> args, std::size_t positionalCount) {
    ReaderArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The switch may stand anywhere among the arguments. The argument after it is taken as the
        // password whatever it looks like, and a repeated switch replaces the earlier value.
        if (args[i] == "--password") {
            if (i + 1 >= args.size()) {
                throw UsageError("--password needs a value");
            }
            parsed.password = args[++i];
            continue;
        }
        parsed.positional.push_back(args[i]);
    }
    // The count must match exactly, so callers can index positional up to positionalCount without
    // a check of their own.
    if (parsed.positional.size() != positionalCount) {
        throw UsageError("wrong number of arguments");
    }
    return parsed;
}

std::unique_ptr<QST::C_PDF_Reader> OpenReader(const std::string& path, std::string password) {
    QST::S_PDF_PasswordOptions options;
    options.password = std::move(password);
    options.unattendedConversion = true;
    std::unique_ptr<QST::C_PDF_Reader> reader = QST::C_PDF_Reader::OpenFile(path, options);
    // OpenFile reports some failures with a null reader; these become an exception here, so the
    // caller always gets a reader.
    if (!reader) {
        throw std::runtime_error("cannot open " + path);
    }
    return reader;
}

std::int32_t ParseObjectNumber(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, trailing characters such as "12x", numbers beyond 32 bits and negative ones are
    // refused; 0 is accepted.
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) {
        throw UsageError("not an object number: " + text);
    }
    return value;
}

void PrintObject(std::ostream& out, const S_PDF_Object& object, int indent) {
    switch (object.type) {
    case PdfType::String:
        PrintString(out, object.Payload());
        return;
    case PdfType::Name:
        PrintName(out, object.Payload());
        return;
    case PdfType::Reference:
        // A reference is printed but not followed, so objects that refer back to each other cannot
        // make the output endless.
        out << object.objectNumber << ' ' << object.generation << " R";
        return;
    case PdfType::Array:
        out << "[\n";
        // The elements are a linked list, printed in list order; an empty array still takes two
        // lines, "[" and "]".
        for (const S_PDF_Object* e = object.firstChild.get(); e; e = e->next.get()) {
            Indent(out, indent + 2);
            PrintObject(out, *e, indent + 2);
            out << '\n';
        }
        Indent(out, indent);
        out << ']';
        return;
    case PdfType::Dictionary:
        PrintEntries(out, object, indent);
        return;
    case PdfType::Stream:
        // A stream prints its dictionary first and then only the size of its payload, not the
        // bytes.
        PrintEntries(out, object, indent);
        out << '\n';
        Indent(out, indent);
        out << "stream " << object.Payload().size() << " bytes";
        return;
    case PdfType::None:
        out << "null";
        return;
    default:
        // The remaining types print the text the object itself gives.
        out << object.Text();
        return;
    }
}

} // namespace Vantrel::Probe
