#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Quillstone needs.
# Idempotent: packages already present are skipped, and the package lists are only
# refreshed when something is missing.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build ccache pkg-config clang-format git python3
    # test framework and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev hyperfine
    # peak memory of the benchmarks (GNU time's maximum resident set size)
    time
    # foundation: registry store, text conversion
    libsqlite3-dev sqlite3
    # text layer: the Unicode bidirectional algorithm (ICU's ubidi) puts right-to-left lines of
    # a page into logical order
    libicu-dev
    # PDF reader: Flate, poppler's stream decoders, MD5/RC4
    zlib1g-dev libpoppler-private-dev libpoppler-dev nettle-dev
    # installed fonts and glyph tables: fontconfig, FreeType, metric-compatible faces, the glyph list
    # (ghostscript's Resource/Init) and X11's Adobe encodings; the URW faces' AFM files are the
    # metrics of the standard fonts that the PDF editing layer draws text in
    libfontconfig-dev libfreetype-dev fontconfig fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
    xfonts-encodings
    # predefined CMaps by name (the Adobe CJK collections and their UCS2 maps)
    poppler-data
    # CMap download layer: libcurl with OpenSSL (HTTPS)
    libcurl4-openssl-dev
    # graphics layer: Cairo (image surfaces, regions, PNG)
    libcairo2-dev libpng-dev
    # image decoding: JPEG through libjpeg-turbo (its TurboJPEG interface reports errors itself)
    libjpeg62-turbo-dev libturbojpeg0-dev
    # image file layer: GraphicsMagick++ (BMP, JPEG, PNG, GIF, TIFF); its tests read the results
    # back with python3-pil and ImageMagick's identify and make multi-frame inputs with convert
    libgraphicsmagick++1-dev python3-pil imagemagick
    # and libtiff for bilevel TIFF frames (scanned pages), read straight to grey
    libtiff-dev
    # ICC layer: Little CMS 2, profiles read from memory
    liblcms2-dev
    # ZIP layer: minizip (XPS documents read, OpenDocument packages written)
    libminizip-dev
    # spreadsheet writers: their tests read the workbooks back with xlrd and the OpenDocument
    # spreadsheets with odfpy (the system's python3)
    python3-xlrd python3-odf
    # Excel route: XLSX workbooks written with libxlsxwriter; its tests read them back with openpyxl
    libxlsxwriter-dev python3-openpyxl
    # XML layer: pugixml (templates); xmllint checks what it writes in tests
    libpugixml-dev libxml2-utils
    # fuzzing (tests/fuzz/run-fuzz.sh): clang with its libFuzzer runtime, which clang only
    # recommends
    clang libclang-rt-14-dev
    # PDF editing layer (platform/pdfedit): qpdf's C++ library; its tests read the results back
    # with the qpdf program (--check, --json) and pdftotext
    libqpdf-dev
    # peer tools that tests and benchmarks compare against
    qpdf poppler-utils mupdf-tools ghostscript
    # XPS tests: xpstopng and xpstopdf draw and print the XPS packages we read
    libgxps-utils
    # LibreOffice prints the column layout fixtures of the layout tests to PDF, and saves the
    # Word writers' RTF as DOC or DOCX (platform/office); xdg-open shows finished documents.
    # The full build (not -nogui): it runs headless without a display and, unlike -nogui, prints
    # to a CUPS queue (creator/office prints documents to the virtual printer through it) and
    # lays documents out through UNO; the two builds conflict, so only the full one is listed
    libreoffice-core libreoffice-writer xdg-utils
    # creator/office drives LibreOffice's printing through a UNO script (printer, sheets to
    # print, the document's password) run by the system's python3
    python3-uno
    # the Word writers' tests read the DOCX files back
    python3-docx
    # virtual printer: libcups for the spooler layer (queue administration, backend statuses);
    # a private cupsd with its filters in the tests (PostScript queues, pdftops with pdftocairo);
    # cups-pdf as the benchmark's peer queue
    libcups2-dev cups-daemon cups-client cups-filters cups cups-server-common
    printer-driver-cups-pdf
    # the HTML writer's tests draw its pages with headless Chromium
    chromium
    # OCR layer: Tesseract 5 with its English data, the command the OCR benchmark compares with,
    # ImageMagick to make the raster test documents
    libtesseract-dev libleptonica-dev tesseract-ocr-eng tesseract-ocr imagemagick
    # DXF and ODT output tests: python3-ezdxf reads and audits the drawings, python3-odf loads
    # the documents, LibreOffice Draw opens the drawings, unzip reads a package's part
    python3-ezdxf python3-odf libreoffice-draw unzip
    # spreadsheet tests: LibreOffice Calc prints the table fixtures (flat ODS) to PDF and reads
    # the XLS, ODS and XLSX outputs back as CSV
    libreoffice-calc
    # presentations: LibreOffice Impress saves the presentation as PPTX and prints the ODP and
    # PPTX outputs to PDF for their tests
    libreoffice-impress
    # the viewer: Qt 6 Widgets (with the offscreen and xcb platforms and QTest) and Qt 6 Print
    # Support (the print dialog, which lists the print server's queues through libqt6printsupport6
    # and its CUPS plugin); its screenshot test runs it as a real window on a virtual X server
    qt6-base-dev libqt6printsupport6 xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ "${#missing[@]}" -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
