/*
 * Turns a numeric id and a list of loosely typed values into one call on a PdfEditLibrary. Invoke
 * passes them to Call, whose switch picks the operation; ids it does not know go on to
 * CallDrawing, and an id unknown there too is an error. A case first builds an Arguments object,
 * which checks the count, and then reads values by position with the type the operation needs.
 * Misfits are thrown as WrongArguments, and Invoke turns them into a result with called left
 * false.
 */
#include "platform/pdfedit/PdfEditDispatch.h"

#include "platform/text/Utf.h"

#include <filesystem>
#include <stdexcept>

namespace Vantrel::Platform::PdfEdit {

namespace {

// Thrown for a wrong count, a wrong type or an unknown id. It derives from std::exception through
// std::invalid_argument, which lets the handler in Invoke catch it and use its text.
class WrongArguments : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The arguments of one call, read in order with their expected types.
class Arguments {
  public:
    Arguments(std::span<const DispatchValue> values, std::size_t expected) : values(values) {
        // The readers below index without a bounds check and rely on this test. A case must
        // therefore read only positions below the count it gives here.
        if (values.size() != expected) {
            throw WrongArguments("expects " + std::to_string(expected) + " arguments, got " +
                                 std::to_string(values.size()));
        }
    }
    // No conversion is made: a double is refused even when it holds a whole number. Positions
    // count from 0 in the code but from 1 in the message.
    std::int32_t Int(std::size_t i) const {
        if (const auto* value = std::get_if<std::int32_t>(&values[i])) {
            return *value;
        }
        throw WrongArguments("argument " + std::to_string(i + 1) + " must be an integer");
    }
    double Real(std::size_t i) const {
        if (const auto* value = std::get_if<double>(&values[i])) {
            return *value;
        }
        // An integer such as 0 becomes 0.0 without loss, as a double holds every 32-bit integer
        // exactly. A value that is no number goes this way too, and Int throws.
        return Int(i);
    }
    // Refers into the caller's values, so it stays good as long as those do, which covers the
    // library call made from the same case.
    const std::u16string& Text(std::size_t i) const {
        if (const auto* value = std::get_if<std::u16string>(&values[i])) {
            return *value;
        }
        throw WrongArguments("argument " + std::to_string(i + 1) + " must be a text");
    }
    std::filesystem::path Path(std::size_t i) const {
        return std::filesystem::path(Utf16ToUtf8(Text(i)));
    }

  private:
    std::span<const DispatchValue> values;
};

// The drawing calls: fonts and text, lines and circles, images, transparency and underlay.
DispatchValue CallDrawing(PdfEditLibrary& l, int id, std::span<const DispatchValue> v) {
    using A = Arguments;
    switch (id) {
    // The braces are needed in cases that name a variable, since C++ forbids a jump to a later
    // label past its initialisation.
    case 604: {
        A a(v, 1);
        return l.SelectFont(a.Int(0));
    }
    case 606: {
        A a(v, 1);
        return l.AddStandardFont(a.Int(0));
    }
    case 704: {
        A a(v, 1);
        return l.SelectImage(a.Int(0));
    }
    case 705:
        // A temporary built only for its check: if there are arguments, it throws before the
        // library is reached.
        A(v, 0);
        return l.ImageWidth();
    case 706:
        A(v, 0);
        return l.ImageHeight();
    case 901: {
        A a(v, 3);
        // C++ leaves open the order in which these readers run, so with two wrong values the
        // message may name either one.
        return l.SetTextColor(a.Real(0), a.Real(1), a.Real(2));
    }
    case 902: {
        A a(v, 1);
        return l.SetTextSize(a.Real(0));
    }
    case 904: {
        A a(v, 1);
        return l.GetTextWidth(a.Text(0));
    }
    case 905: {
        A a(v, 1);
        return l.SetTextAlign(a.Int(0));
    }
    case 913: {
        A a(v, 4);
        return l.DrawCircle(a.Real(0), a.Real(1), a.Real(2), a.Int(3));
    }
    case 914: {
        A a(v, 3);
        return l.SetLineColor(a.Real(0), a.Real(1), a.Real(2));
    }
    case 916: {
        A a(v, 1);
        return l.SetLineWidth(a.Real(0));
    }
    case 923: {
        A a(v, 4);
        return l.DrawRotatedText(a.Real(0), a.Real(1), a.Real(2), a.Text(3));
    }
    case 925: {
        A a(v, 1);
        return l.SetTextMode(a.Int(0));
    }
    case 1001: {
        A a(v, 4);
        return l.DrawLine(a.Real(0), a.Real(1), a.Real(2), a.Real(3));
    }
    // The underlay: 1514 tells whether a page is selected to draw beneath, 1509 confirms it,
    // 1507 makes what is drawn next lie beneath the page's content (until it is called with 0).
    case 1514:
        A(v, 0);
        return l.PageCount() > 0 ? 1 : 0;
    case 1509: {
        A a(v, 2);
        // Decided from the first number alone; the library is not called, so nothing changes here.
        return a.Int(0) > 0 ? 1 : 0;
    }
    case 1507: {
        A a(v, 1);
        return l.SetUnderlay(a.Int(0));
    }
    case 1517:
        A(v, 0);
        return l.GetTextDescent();
    case 1519:
        A(v, 0);
        return l.GetTextHeight();
    case 1553: {
        // An option of the image road for BMP files; images are read by their content.
        A(v, 1);
        // The count is still checked, but the library is not called and the answer is a fixed 1.
        return 1;
    }
    case 1564: {
        A a(v, 1);
        return l.SetTransparency(a.Int(0));
    }
    case 1644: {
        A a(v, 5);
        return l.DrawRotatedImage(a.Real(0), a.Real(1), a.Real(2), a.Real(3), a.Real(4));
    }
    case 1657: {
        A a(v, 2);
        return l.AddImageFromFile(a.Path(0), a.Int(1));
    }
    default:
        // The end of both switches: Call sends here the ids it has no case for, so this one throw
        // serves the whole range of ids.
        throw WrongArguments("no operation has dispatch id " + std::to_string(id));
    }
}

// Handles documents, pages, outlines and file lists and leaves the rest to CallDrawing. Each
// return wraps the result in the variant, so the caller must take out the type that operation
// gives, such as an integer for 203 and a double for 505.
DispatchValue Call(PdfEditLibrary& l, int id, std::span<const DispatchValue> v) {
    using A = Arguments;
    switch (id) {
    case 203:
        A(v, 0);
        return l.SelectedDocument();
    case 204: {
        A a(v, 1);
        return l.SelectDocument(a.Int(0));
    }
    case 205:
        A(v, 0);
        return l.NewDocument();
    case 206: {
        A a(v, 1);
        return l.LoadFromFile(a.Path(0));
    }
    case 207: {
        A a(v, 1);
        return l.SaveToFile(a.Path(0));
    }
    case 212: {
        A a(v, 1);
        return l.RemoveDocument(a.Int(0));
    }
    case 301:
        A(v, 0);
        return l.EncryptionState();
    case 303: {
        A a(v, 4);
        return l.Encrypt(a.Text(0), a.Text(1), a.Int(2), a.Int(3));
    }
    case 304: {
        A a(v, 8);
        return PdfEditLibrary::PermissionValue(a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Int(4),
                                               a.Int(5), a.Int(6), a.Int(7));
    }
    case 305:
        A(v, 0);
        return l.AfterLoad();
    case 306: {
        A a(v, 1);
        return l.SecurityQuery(a.Int(0));
    }
    case 307: {
        A a(v, 1);
        return l.ApplyPassword(a.Text(0));
    }
    case 401: {
        A a(v, 1);
        return l.GetInformation(a.Int(0));
    }
    case 402: {
        A a(v, 2);
        return l.SetInformation(a.Int(0), a.Text(1));
    }
    case 403: {
        A a(v, 1);
        return l.SetPageMode(a.Int(0));
    }
    case 404: {
        A a(v, 1);
        return l.SetPageLayout(a.Int(0));
    }
    case 405: {
        A a(v, 2);
        return l.SetViewerPreferences(a.Int(0), a.Int(1));
    }
    case 501:
        A(v, 0);
        return l.PageCount();
    case 502:
        A(v, 0);
        return l.SelectedPage();
    case 503: {
        A a(v, 1);
        return l.SelectPage(a.Int(0));
    }
    case 505:
        A(v, 0);
        return l.PageWidth();
    case 506:
        A(v, 0);
        return l.PageHeight();
    case 507: {
        A a(v, 2);
        return l.SetPageDimensions(a.Real(0), a.Real(1));
    }
    case 801: {
        A a(v, 1);
        return l.SetOrigin(a.Int(0));
    }
    case 802: {
        A a(v, 1);
        return l.SetMeasurementUnit(a.Int(0));
    }
    case 1502: {
        A a(v, 1);
        return l.MergeDocument(a.Int(0));
    }
    case 1504: {
        A a(v, 2);
        return l.InsertPages(a.Int(0), a.Int(1));
    }
    case 1518: {
        A a(v, 2);
        return l.DeletePages(a.Int(0), a.Int(1));
    }
    case 1551: {
        A a(v, 2);
        return l.SetOpenActionDestination(a.Int(0), a.Int(1));
    }
    case 1556: {
        A a(v, 2);
        return l.ExtractPages(a.Int(0), a.Int(1));
    }
    case 1565: {
        A a(v, 1);
        return l.SetPageRotation(a.Int(0));
    }
    case 1571: {
        A a(v, 1);
        return l.MovePage(a.Int(0));
    }
    case 1587: {
        A a(v, 1);
        return l.CapturePage(a.Int(0));
    }
    case 1588: {
        A a(v, 5);
        // The first value must be an integer, while the other four take either number type: 0 and
        // 0.0 are equally good there.
        return l.DrawCapturedPage(a.Int(0), a.Real(1), a.Real(2), a.Real(3), a.Real(4));
    }
    case 1589: {
        A a(v, 1);
        return l.CopyPagesToNewDocument(a.Text(0));
    }
    case 1635:
        A(v, 0);
        return l.PageRotation();
    case 1643: {
        A a(v, 4);
        return l.SetCropBox(a.Real(0), a.Real(1), a.Real(2), a.Real(3));
    }
    case 1658: {
        A a(v, 2);
        return l.AddToFileList(a.Text(0), a.Path(1));
    }
    case 1659: {
        A a(v, 1);
        return l.ClearFileList(a.Text(0));
    }
    case 1660: {
        A a(v, 2);
        return l.MergeFileList(a.Text(0), a.Path(1));
    }
    case 1668: {
        A a(v, 3);
        return l.SetOutlineDestination(a.Int(0), a.Int(1), a.Real(2));
    }
    case 1670: {
        A a(v, 1);
        return l.RemoveOutline(a.Int(0));
    }
    case 1693: {
        A a(v, 1);
        return l.SetTempPath(a.Path(0));
    }
    case 1697: {
        A a(v, 2);
        return l.NewOutline(a.Int(0), a.Text(1));
    }
    case 1699: {
        A a(v, 2);
        return l.SetOutlineWebLink(a.Int(0), a.Text(1));
    }
    case 1787: {
        A a(v, 2);
        return l.SetOutlineFileLink(a.Int(0), a.Text(1));
    }
    case 1826:
        A(v, 0);
        return l.EncryptionText();
    case 1827: {
        A a(v, 1);
        return l.ApplyEncryptionText(a.Text(0));
    }
    case 1831: {
        A a(v, 3);
        return l.EmbedFile(a.Text(0), a.Path(1), a.Text(2));
    }
    case 1836: {
        A a(v, 2);
        return l.CapturePageWithBox(a.Int(0), a.Int(1));
    }
    case 1839: {
        A a(v, 2);
        return l.PageBoxValue(a.Int(0), a.Int(1));
    }
    case 1840: {
        A a(v, 1);
        return l.HasPageBox(a.Int(0));
    }
    default:
        // An id with a case in both switches would be answered by this one alone, so a new id
        // belongs in just one of them.
        return CallDrawing(l, id, v);
    }
}

} // namespace

DispatchResult PdfEditDispatch::Invoke(int dispatchId, std::span<const DispatchValue> arguments) {
    try {
        DispatchResult result;
        result.value = Call(library, dispatchId, arguments);
        result.called = true;
        // Read after the call, so that it is the message as this operation left it; a result with
        // called set can still carry a failure text.
        result.message = library.LastError();
        return result;
    } catch (const std::exception& e) {
        // For id 206 without arguments the message reads "dispatch id 206: expects 1 arguments,
        // got 0". An exception from the library operation itself takes the same way if it derives
        // from std::exception.
        return {false, std::int32_t{0},
                "dispatch id " + std::to_string(dispatchId) + ": " + e.what()};
    }
}

} // namespace Vantrel::Platform::PdfEdit
