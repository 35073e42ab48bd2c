/*
 * Builds a minimal XPS package on disk for tests. FixedPage wraps markup into page text,
 * WriteXpsFolder writes those pages with the parts that lead to them, and ZipFolder turns the
 * folder into an archive, so they are called in that order. The folder on disk is the only state
 * handed from one step to the next. Tests can add or replace files in it before zipping.
 */
#pragma once

#include "tests/fixtures/RunProgram.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Test support: small XPS packages written part by part into a folder, then zipped by
// python3's zipfile (an outside writer, so our reader meets archives it did not make).
namespace Vantrel::Testing {

struct XpsPart {
    std::string name; // without the leading "/"
    std::string bytes;
};

// The name must be relative: joining a path that starts with "/" would discard `folder` and write
// outside it.
inline void WriteFilePart(const std::filesystem::path& folder, const XpsPart& part) {
    const std::filesystem::path file = folder / part.name;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line-end bytes in fonts and pictures unchanged. The temporary stream
    // closes at the end of this statement, so the file is complete before it is zipped.
    std::ofstream(file, std::ios::binary) << part.bytes;
}

// The parts of a package whose pages are the given FixedPage texts, plus `extra` parts (fonts,
// pictures, a page's own parts), into `folder`.
inline void WriteXpsFolder(const std::filesystem::path& folder,
                           const std::vector<std::string>& pages,
                           const std::vector<XpsPart>& extra = {}) {
    const std::string fixed = "http://schemas.microsoft.com/xps/2005/06";
    // A reader follows these parts from the package relationship to the sequence, then to the
    // document and its pages. Content types are given by extension, so an extra part with an
    // extension not listed here has no declared type.
    std::vector<XpsPart> parts = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"fdseq\" "
         "ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
         "<Default Extension=\"fdoc\" "
         "ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
         "<Default Extension=\"fpage\" "
         "ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>"
         "<Default Extension=\"odttf\" "
         "ContentType=\"application/vnd.ms-package.obfuscated-opentype\"/>"
         "<Default Extension=\"ttf\" ContentType=\"application/vnd.ms-opentype\"/>"
         "<Default Extension=\"png\" ContentType=\"image/png\"/>"
         "<Default Extension=\"jpg\" ContentType=\"image/jpeg\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"R0\" Target=\"/FixedDocSeq.fdseq\" "
         "Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\"/>"
         "</Relationships>"},
        {"FixedDocSeq.fdseq", "<FixedDocumentSequence xmlns=\"" + fixed +
                                  "\"><DocumentReference Source=\"/Documents/1/FixedDoc.fdoc\"/>"
                                  "</FixedDocumentSequence>"},
    };
    std::string document = "<FixedDocument xmlns=\"" + fixed + "\">";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Pages count from 1. The Source is relative to the document's folder, so "Pages/1.fpage"
        // resolves to "/Documents/1/Pages/1.fpage", which is why the part below is stored under
        // "Documents/1/".
        const std::string name = "Pages/" + std::to_string(i + 1) + ".fpage";
        document += "<PageContent Source=\"" + name + "\"/>";
        parts.push_back({"Documents/1/" + name, pages[i]});
    }
    // Added after the loop because the document text grows with each page.
    parts.push_back({"Documents/1/FixedDoc.fdoc", document + "</FixedDocument>"});
    // Extras are written last, so one with the name of a standard part replaces it. This lets a
    // test supply its own version, for example of the document.
    parts.insert(parts.end(), extra.begin(), extra.end());
    // The folder is not emptied first, so files left from an earlier call would end up in the
    // archive too.
    for (const XpsPart& part : parts) {
        WriteFilePart(folder, part);
    }
}

// Zips every file of `folder` (names relative to it, "[Content_Types].xml" first) into `file`.
[[nodiscard]] inline bool ZipFolder(const std::filesystem::path& folder,
                                    const std::filesystem::path& file) {
    // All names are collected before the archive is opened, so a new output file inside the folder
    // does not include itself. The sort key is False for the content types part, which puts it
    // first, and the rest follow by name, giving a repeatable order.
    const std::string script = "import os, sys, zipfile\n"
                               "root, out = sys.argv[1], sys.argv[2]\n"
                               "names = []\n"
                               "for d, _, files in os.walk(root):\n"
                               "    for f in files:\n"
                               "        names.append(os.path.relpath(os.path.join(d, f), root))\n"
                               "names.sort(key=lambda n: (n != '[Content_Types].xml', n))\n"
                               "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                               "    for n in names:\n"
                               "        z.write(os.path.join(root, n), n)\n";
    // The paths are passed as arguments, not pasted into the script, so quotes or backslashes in
    // them need no escaping. With -c, the folder is sys.argv[1].
    const ProgramRun run = RunProgram({"python3", "-c", script, folder.string(), file.string()});
    // An exception in the script makes python3 exit with a nonzero code, which is reported as
    // false.
    return run.exitCode == 0;
}

// A FixedPage of the given size (page units) around `body`.
inline std::string FixedPage(int width, int height, const std::string& body) {
    // The body is inserted unescaped, so it must be well-formed XML. Declaring the x prefix here
    // lets it use x:Key on resources.
    return "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" "
           "xmlns:x=\"http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key\" Width=\"" +
           std::to_string(width) + "\" Height=\"" + std::to_string(height) +
           "\" xml:lang=\"en-US\">" + body + "</FixedPage>";
}

} // namespace Vantrel::Testing
