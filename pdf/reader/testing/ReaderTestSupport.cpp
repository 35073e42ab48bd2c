/*
 * Alters PDF bytes for reader tests and checks what a reader decodes against the qpdf program. The
 * byte helpers take a file by value and return the changed copy, so several updates and a
 * rewritten startxref can be chained before the bytes are opened in memory. The comparison starts
 * from an open reader and the path of the same PDF on disk, and runs qpdf once per stream.
 */
#include "pdf/reader/testing/ReaderTestSupport.h"

#include "tests/fixtures/RunProgram.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>

namespace Vantrel::Testing {

std::unique_ptr<QST::C_PDF_Reader> OpenBytes(std::vector<std::uint8_t> bytes,
                                             std::string password) {
    QST::S_PDF_PasswordOptions options;
    options.password = std::move(password);
    options.unattendedConversion = true;
    return QST::C_PDF_Reader::OpenMemory(std::move(bytes), options);
}

std::vector<std::uint8_t> AppendUpdate(std::vector<std::uint8_t> file,
                                       const std::vector<std::pair<int, std::string>>& objects,
                                       std::string_view trailerEntries) {
    const std::string all = Text(file);
    const std::size_t keyword = all.rfind("startxref");
    // The 9 skips the word "startxref"; stoll then passes over the line break and stops after the
    // digits.
    const std::string prev = std::to_string(std::stoll(all.substr(keyword + 9)));
    std::string out;
    std::vector<std::pair<int, std::size_t>> offsets;
    for (const auto& [number, body] : objects) {
        // Taken before the object is appended, so it is the object's place in the finished file:
        // after a 500-byte file, a first object 4 with body "<< >>" sits at 500 and takes 21
        // bytes, so the next sits at 521.
        offsets.emplace_back(number, file.size() + out.size());
        out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t xref = file.size() + out.size();
    out += "xref\n";
    for (const auto& [number, offset] : offsets) {
        char line[32];
        // A classic entry must be exactly 20 bytes, which the blank before the line break
        // completes.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        // Each object gets a subsection of its own, so the numbers need be neither consecutive nor
        // sorted.
        out += std::to_string(number) + " 1\n" + line;
    }
    out += "trailer\n<< " + std::string(trailerEntries) + " /Prev " + prev + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    file.insert(file.end(), out.begin(), out.end());
    return file;
}

std::vector<std::uint8_t> SetStartXref(std::vector<std::uint8_t> file, std::string_view value) {
    std::string all = Text(file);
    const std::size_t keyword = all.rfind("startxref");
    const std::size_t end = all.find("%%EOF", keyword);
    // The value goes in as text, so a test can also give one that is no number. Offsets before the
    // keyword stay valid whatever its length.
    all.replace(keyword, end - keyword, "startxref\n" + std::string(value) + "\n");
    return Bytes(all);
}

std::string RunCommand(const std::vector<std::string>& args, bool& ok) {
    ProgramRun run = RunProgram(args);
    ok = run.exitCode == 0;
    // The output is returned whatever the exit code, so callers must look at ok.
    return std::move(run.out);
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // Stream buffer iterators keep white-space bytes, which formatted reading would skip.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string DecodedStream(QST::C_PDF_Reader& reader, int number, int generation) {
    const auto object = reader.Resolver().FetchObject(number, generation);
    if (!object->Is(QST::PdfType::Stream)) {
        // A marker text instead of an exception lets a comparison fail with a readable difference.
        return "<not a stream>";
    }
    const auto decoded = reader.Resolver().DecodeStream(*object);
    return decoded ? Text(*decoded) : "<decode failed>";
}

int ExpectStreamsMatchQpdf(QST::C_PDF_Reader& reader,
                           const std::string& path,
                           const std::string& password) {
    int compared = 0;
    for (const QST::S_PDF_XRefEntry& entry : reader.XRef().SortedEntries()) {
        const auto object = reader.Resolver().FetchObject(entry.objectNumber, entry.generation);
        if (!object->Is(QST::PdfType::Stream)) {
            continue;
        }
        bool ok = false;
        const std::string expected =
            RunCommand({"qpdf", "--password=" + password,
                        "--show-object=" + std::to_string(entry.objectNumber) + "," +
                            std::to_string(entry.generation),
                        "--filtered-stream-data", path},
                       ok);
        // EXPECT rather than ASSERT: one bad stream is reported and the rest are still compared.
        EXPECT_TRUE(ok) << "qpdf failed on object " << entry.objectNumber;
        EXPECT_EQ(DecodedStream(reader, entry.objectNumber, entry.generation), expected)
            << "object " << entry.objectNumber;
        ++compared;
    }
    return compared;
}

} // namespace Vantrel::Testing
