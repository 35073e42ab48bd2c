#include "creator/office/OfficeDriverScript.h"

namespace Vantrel::Office {

namespace {

constexpr std::string_view kScript = R"PY(import json
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def answer(text):
    sys.stdout.write(text.replace("\n", " ") + "\n")
    sys.stdout.flush()


def fail(text):
    answer("error\t" + text.replace("\t", " "))


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    while True:
        try:
            return resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            time.sleep(0.1)


def printer_name(document):
    for p in document.getPrinter():
        if p.Name == "Name":
            return p.Value
    return ""


def main():
    context = connect(sys.argv[1])
    desktop = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.frame.Desktop", context)
    answer("ready")
    document = None
    for line in sys.stdin:
        try:
            request = json.loads(line)
        except ValueError:
            fail("not a request")
            continue
        verb = request[0] if request else ""
        try:
            if verb == "open":
                props = [prop("Hidden", True), prop("ReadOnly", True),
                         prop("MacroExecutionMode", 0), prop("UpdateDocMode", 0)]
                if request[2]:
                    props.append(prop("Password", request[2]))
                document = desktop.loadComponentFromURL(
                    uno.systemPathToFileUrl(request[1]), "_blank", 0, tuple(props))
                if document is None:
                    fail("the document cannot be opened")
                else:
                    answer("ok")
            elif verb == "printer":
                end = time.monotonic() + float(request[2])
                while True:
                    document.setPrinter((prop("Name", request[1]),))
                    if printer_name(document) == request[1]:
                        answer("ok")
                        break
                    if time.monotonic() >= end:
                        fail("LibreOffice does not list the printer " + request[1])
                        break
                    time.sleep(0.2)
            elif verb == "print":
                options = [prop("Wait", True)]
                spreadsheet = document.supportsService("com.sun.star.sheet.SpreadsheetDocument")
                if spreadsheet and request[1] == "active":
                    options.append(
                        prop("Selection", document.getCurrentController().getActiveSheet()))
                elif spreadsheet:
                    # A workbook prints the sheets that are selected: all of them.
                    helper = context.ServiceManager.createInstanceWithContext(
                        "com.sun.star.frame.DispatchHelper", context)
                    helper.executeDispatch(document.getCurrentController().getFrame(),
                                           ".uno:TableSelectAll", "", 0, ())
                document.print(tuple(options))
                answer("ok")
            elif verb == "close":
                if document is not None:
                    document.close(True)
                    document = None
                answer("ok")
            elif verb == "quit":
                answer("ok")
                try:
                    desktop.terminate()
                except Exception:
                    pass
                return
            else:
                fail("unknown request " + verb)
        except Exception as error:
            fail(type(error).__name__ + ": " + str(error))


main()
)PY";

} // namespace

std::string_view OfficeDriverScript() {
    return kScript;
}

} // namespace Vantrel::Office
