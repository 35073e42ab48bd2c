#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace Vantrel::Ui {

class Document;
class MainFrame;
class View;

// Makes the documents of one kind and their views: a document from a file, its view in a new
// tab of the frame's client, and the document discarded when its last view closes. Owns its
// documents; the frame owns the templates. One thread.
class DocTemplate {
  public:
    using MakeDocument = std::function<std::unique_ptr<Document>()>;
    using MakeView = std::function<View*(Document&)>;

    DocTemplate(QString name, MakeDocument makeDocument, MakeView makeView);
    ~DocTemplate();
    DocTemplate(const DocTemplate&) = delete;
    DocTemplate& operator=(const DocTemplate&) = delete;

    // Opens the file as a new document shown in a new tab of the frame; null when the
    // document cannot read it (it has told the user why).
    View* OpenDocumentFile(MainFrame& frame, const std::filesystem::path& file);

    [[nodiscard]] const QString& Name() const { return name; }
    [[nodiscard]] std::size_t DocumentCount() const { return documents.size(); }

  private:
    void Discard(Document* document);

    QString name;
    MakeDocument makeDocument;
    MakeView makeView;
    std::vector<std::unique_ptr<Document>> documents;
};

} // namespace Vantrel::Ui
