#pragma once

class QApplication;

namespace Vantrel::Testing {

// The one QApplication of a GUI test program, made on the first call on Qt's offscreen
// platform (QT_QPA_PLATFORM is set to "offscreen" for the test before Qt starts, so the tests
// need no display, unless QST_TEST_DISPLAY=1 asks for the display of the environment), with a
// fixed font so that measured sizes do not depend on the desktop.
QApplication& EnsureQtApplication();

} // namespace Vantrel::Testing
