/*
 * Makes small PDF fixtures and then lets qpdf, pdftotext and pdftoppm report on a file, so that a
 * test does not judge a result by the library that wrote it. The JSON helpers come in layers:
 * Member and Element give an empty optional for what is missing, and the functions built on them
 * turn that into std::runtime_error. ObjectValue resolves a reference inside qpdf's output, and
 * PageDictionary and NumbersOf rely on it to get from a page to its values.
 */
#include "platform/pdfedit/testing/PdfEditTesting.h"

#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/PdftoppmPage.h"
#include "tests/fixtures/RunProgram.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace Vantrel::Testing::PdfEdit {

namespace {

// std::to_string writes fixed notation with six decimals, so 612 becomes "612.000000". PDF numbers
// have no exponent form, which default stream formatting would use for large values.
std::string Number(double value) {
    std::string text = std::to_string(value);
    return text;
}

// The references are written out by hand, so the order of the first three calls matters: catalog,
// page tree and font must become objects 1, 2 and 3. An object added between them would break
// "/Pages 2 0 R", "/Parent 2 0 R" and "/F1 3 0 R".
PdfBuilder PagesBuilder(int pages, double widthPt, double heightPt) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject(""); // the page tree, filled in below
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                  "/Encoding /WinAnsiEncoding >>");
    std::string kids;
    for (int i = 1; i <= pages; ++i) {
        // A grey ground over the whole page shows where a page was drawn.
        const int content = pdf.AddStream(
            "", "0.8 g 0 0 " + Number(widthPt) + " " + Number(heightPt) +
                    " re f 0 g BT /F1 24 Tf 72 100 Td (Page " + std::to_string(i) + ") Tj ET");
        const int page =
            pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(widthPt) + " " +
                          Number(heightPt) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                          std::to_string(content) + " 0 R >>");
        kids += std::to_string(page) + " 0 R ";
    }
    // The tree can be written only now, since its Kids list needs the object numbers that the loop
    // collected.
    pdf.SetObject(2,
                  "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

// Expects the program name in args[0] and puts the option right behind it: {"qpdf", "--check",
// file} becomes {"qpdf", "--password=x", "--check", file}. An empty password adds no option.
std::vector<std::string> WithPassword(std::vector<std::string> args, const std::string& pw) {
    if (!pw.empty()) {
        args.insert(args.begin() + 1, "--password=" + pw);
    }
    return args;
}

} // namespace

void WritePagesPdf(const std::filesystem::path& file, int pages, double widthPt, double heightPt) {
    PagesBuilder(pages, widthPt, heightPt).WriteTo(file);
}

void WriteEncryptedPdf(const std::filesystem::path& file,
                       int pages,
                       const std::string& user,
                       const std::string& owner) {
    const auto plain = file.string() + ".plain.pdf";
    WritePagesPdf(plain, pages);
    // qpdf takes the user password, the owner password and the key length in this order, and "--"
    // ends the encryption options before the input and output files.
    const auto run = RunProgram(
        {"qpdf", "--encrypt", user, owner, "256", "--modify=none", "--", plain, file.string()});
    // Removed before the exit code is looked at, so a failed qpdf run does not leave the plain
    // copy behind.
    std::filesystem::remove(plain);
    if (run.exitCode != 0) {
        throw std::runtime_error("qpdf --encrypt failed: " + run.err);
    }
}

void WriteDamagedPdf(const std::filesystem::path& file, int pages) {
    auto bytes = PagesBuilder(pages, 612, 792).Build();
    std::string text(bytes.begin(), bytes.end());
    // Every offset of the table moves by 7 bytes, and startxref points into the middle of
    // an object.
    for (std::size_t pos = text.find(" 00000 n"); pos != std::string::npos;
         pos = text.find(" 00000 n", pos + 1)) {
        text[pos - 1] = text[pos - 1] == '9' ? '0' : static_cast<char>(text[pos - 1] + 1);
    }
    // The last startxref is the one a reader uses. Everything from there to the end of the file is
    // replaced.
    const auto start = text.rfind("startxref\n");
    text.replace(start, std::string::npos, "startxref\n20\n%%EOF\n");
    std::ofstream(file, std::ios::binary) << text;
}

bool QpdfCheckPasses(const std::filesystem::path& file, const std::string& password) {
    const auto run = RunProgram(WithPassword({"qpdf", "--check", file.string()}, password));
    // qpdf exits with 3 when it has only warnings, so a file that it can read but complains about
    // does not pass.
    return run.exitCode == 0;
}

JSON QpdfJson(const std::filesystem::path& file, const std::string& password) {
    const auto run = RunProgram(WithPassword({"qpdf", "--json", file.string()}, password));
    // Exit code 3 means warnings, and the JSON is still written, so a file that qpdf had to repair
    // can be inspected here although QpdfCheckPasses refuses it.
    if (run.exitCode != 0 && run.exitCode != 3) {
        throw std::runtime_error("qpdf --json failed: " + run.err);
    }
    return JSON::parse(run.out);
}

std::optional<JSON> Member(const JSON& json, std::string_view key) {
    std::optional<JSON> found;
    // A value that is not a dictionary runs the callback zero times, so it gives the same empty
    // result as a missing key.
    json.forEachDictItem([&](const std::string& k, JSON value) {
        if (k == key) {
            found = value;
        }
    });
    return found;
}

std::optional<JSON> Element(const JSON& json, std::size_t index) {
    std::optional<JSON> found;
    std::size_t i = 0;
    json.forEachArrayItem([&](JSON value) {
        if (i++ == index) {
            found = value;
        }
    });
    return found;
}

JSON Get(const JSON& json, std::string_view key) {
    auto found = Member(json, key);
    if (!found) {
        throw std::runtime_error("no JSON member " + std::string(key));
    }
    return *found;
}

JSON At(const JSON& json, std::size_t index) {
    auto found = Element(json, index);
    if (!found) {
        throw std::runtime_error("no JSON element " + std::to_string(index));
    }
    return *found;
}

std::size_t ArraySize(const JSON& json) {
    std::size_t n = 0;
    // Counts 0 for an empty array and also for a value that is no array.
    json.forEachArrayItem([&](JSON) { ++n; });
    return n;
}

// Takes an optional so that the result of Member or Element can be passed straight in; a missing
// value and one of the wrong type then fail alike.
std::string StringOf(const std::optional<JSON>& json) {
    std::string text;
    if (!json || !json->getString(text)) {
        throw std::runtime_error("not a JSON string");
    }
    return text;
}

double NumberOf(const std::optional<JSON>& json) {
    std::string text;
    if (!json || !json->getNumber(text)) {
        throw std::runtime_error("not a JSON number");
    }
    return std::stod(text);
}

bool BoolOf(const std::optional<JSON>& json) {
    bool value = false;
    if (!json || !json->getBool(value)) {
        throw std::runtime_error("not a JSON boolean");
    }
    return value;
}

JSON ObjectValue(const JSON& json, const std::string& reference) {
    // In qpdf's JSON the "qpdf" member is an array whose element 1 maps keys such as "obj:5 0 R"
    // to objects. Each step passes an empty optional on, so a gap at any level ends in the one
    // exception below. Streams have a "stream" member in place of "value" and therefore throw too.
    const auto objects = Member(json, "qpdf");
    const auto table = objects ? Element(*objects, 1) : std::nullopt;
    const auto entry = table ? Member(*table, "obj:" + reference) : std::nullopt;
    const auto value = entry ? Member(*entry, "value") : std::nullopt;
    if (!value) {
        throw std::runtime_error("no object " + reference);
    }
    return *value;
}

JSON PageDictionary(const JSON& json, std::size_t index) {
    const auto pages = Member(json, "pages");
    const auto page = pages ? Element(*pages, index) : std::nullopt;
    if (!page) {
        throw std::runtime_error("no page " + std::to_string(index));
    }
    return ObjectValue(json, StringOf(Member(*page, "object")));
}

std::vector<double> NumbersOf(const JSON& json, const JSON& array) {
    std::string reference;
    // An indirect object appears in the JSON as a string such as "7 0 R". It is looked up in the
    // whole document `json`, and the call repeats until the value is no longer a string.
    if (array.getString(reference)) {
        return NumbersOf(json, ObjectValue(json, reference));
    }
    std::vector<double> numbers;
    array.forEachArrayItem([&](JSON item) { numbers.push_back(NumberOf(item)); });
    return numbers;
}

InkBox PageInk(const std::filesystem::path& file, int page, int dpi) {
    const auto image = PdftoppmPage(file, page, dpi);
    if (!image) {
        throw std::runtime_error("pdftoppm failed on " + file.string());
    }
    // Starts inside out, so that the first inked pixel sets all four sides: a single one at (10,
    // 20) gives {10, 20, 11, 21}.
    InkBox box{image->width, image->height, 0, 0};
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const auto at = static_cast<std::size_t>((y * image->width + x) * 4);
            // Looks at the first of the pixel's four bytes. The ground of PagesBuilder, 0.8 grey,
            // comes to about 204 and counts as ink, while near-white values from 240 up do not.
            if (image->rgba[at] < 240) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
    }
    // Any inked pixel makes right at least 1, so 0 means that none was found and the inside-out
    // start value must not be returned.
    return box.right == 0 ? InkBox{} : box;
}

std::string
PdfText(const std::filesystem::path& file, int first, int last, const std::string& password) {
    std::vector<std::string> args = {"pdftotext", "-f", std::to_string(first), "-l",
                                     std::to_string(last)};
    if (!password.empty()) {
        args.push_back("-upw");
        args.push_back(password);
    }
    args.push_back(file.string());
    // "-" as the output file makes pdftotext write to standard output, where run.out picks the
    // text up.
    args.push_back("-");
    const auto run = RunProgram(args);
    if (run.exitCode != 0) {
        throw std::runtime_error("pdftotext failed: " + run.err);
    }
    return run.out;
}

} // namespace Vantrel::Testing::PdfEdit
