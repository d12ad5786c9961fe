/*
 * Each request is carried into a Qt dialog and the user's answer carried back into the request or
 * return value. The dialogs take their parent from OwnerWidget and hold a Question while their
 * loop runs, so the window host knows that an answer is awaited. The file, font, page-setup and
 * print dialogs write their results back only after acceptance, whereas the colour dialog returns
 * its custom colours in either case. The core's own dialogs and property sheets share
 * RunModalWindow, which shows their existing widget and loops until the core reports the end.
 */
#include "platform/qt/QtDialogHost.h"

#include <cmath>

#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "platform/core/CDialog.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/CWinApp.h"
#include "platform/qt/DialogFit.h"
#include "platform/qt/EarlyInput.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/MenuBuilder.h"
#include "platform/qt/MessageBoxButtons.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtPrinterHost.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/TypeAhead.h"

namespace platform::qt {

QWidget* OwnerWidget(CWnd* owner) {
    // Goes up to the owner's top-level parent and lets the host name the window from its widget;
    // without an owner or peer the host is asked with null. A null result means that the dialog
    // gets no Qt parent.
    QtPeer* peer = owner ? PeerOf(*owner->GetTopLevelParent()) : nullptr;
    QWidget* top = Host().TopWindow(peer ? peer->Widget() : nullptr);
    // A window that takes no input (while long work goes on) would grey its dialogs with it;
    // they stand above it as its transients all the same (QtWindowHost::PlaceAbove).
    return top && top->isEnabled() ? top : nullptr;
}

namespace {

// A question to the user under way, for as long as it lives (QtWindowHost::Asking).
class Question {
public:
    // Asking and Answered are paired by construction and destruction, so an early return from a
    // cancelled dialog keeps them balanced. Copying is ruled out because a copy would answer
    // twice.
    Question() { Host().Asking(); }
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;
    ~Question() { Host().Answered(); }
};

QMessageBox::Icon IconOf(unsigned type) {
    // The icon is a number within the mask, not a set of single bits: MB_ICONWARNING (0x30)
    // contains the bits of both MB_ICONERROR (0x10) and MB_ICONQUESTION (0x20), so testing bit by
    // bit would mix them up.
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Margins in the unit the page-setup flags name.
QPageLayout::Unit UnitOf(unsigned flags) {
    // Inches apply whenever the millimetre flag is absent. Scale tests the same flag, and the two
    // must agree or margins come out in the wrong unit.
    return (flags & PSD_INHUNDREDTHSOFMILLIMETERS) ? QPageLayout::Millimeter : QPageLayout::Inch;
}

// Request units in one millimetre or one inch: 2540 is 25.4 mm with the flag, and 1000 is one inch
// without it.
double Scale(unsigned flags) {
    return (flags & PSD_INHUNDREDTHSOFMILLIMETERS) ? 100.0 : 1000.0;
}

// A box is at least as wide as its title, whose room Qt guesses from its own title bars.
// The box fixes its size to its layout's as it shows: a strut in the layout widens it.
void KeepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins margins = grid->contentsMargins();
    // The layout adds its margins around the strut, so they come off first: a title needing 300
    // pixels with margins of 11 on both sides takes a strut of 278.
    const int strut = TitleClientWidth(&box) - margins.left() - margins.right();
    if (strut <= 0) return;
    // A new row below the others, spanning all columns and with no height of its own, so it widens
    // the box without moving its contents. The layout owns the item.
    grid->addItem(new QSpacerItem(strut, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

int PointsToPixels(double points) {
    // At 96 pixels to the inch, 12 points are 16 pixels and 10 points round from 13.33 to 13.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

} // namespace

// Turns a Windows filter string into Qt name filters, one for each pair of description and
// patterns. "Text (*.txt)|*.txt|All|*.*||" gives "Text (*.txt)" and "All (*)".
std::vector<std::u16string> NameFilters(std::u16string_view filter) {
    std::vector<std::u16string> parts;
    std::u16string current;
    for (char16_t c : filter) {
        if (c == u'|') {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The last part counts even when the string does not end in a bar.
    if (!current.empty()) parts.push_back(current);
    std::vector<std::u16string> out;
    // Steps over whole pairs, so a description left without patterns at the end is dropped. A pair
    // of two empty parts ends the list early.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) break;
        std::u16string patterns = parts[i + 1];
        // Windows separates patterns by semicolons, Qt's name filters by spaces.
        for (char16_t& c : patterns)
            if (c == u';') c = u' ';
        // "*.*" matches every file on Windows, only names with a dot here.
        std::size_t star = 0;
        while ((star = patterns.find(u"*.*", star)) != std::u16string::npos) {
            // Only a pattern that is exactly "*.*" is widened, with a space or the end of the
            // string on both sides; within "*.*~" it stays as it is.
            bool whole = (star == 0 || patterns[star - 1] == u' ') &&
                         (star + 3 == patterns.size() || patterns[star + 3] == u' ');
            if (whole) patterns.replace(star, 3, u"*");
            star += 1;
        }
        // A description that already ends with its patterns ("Corvane Files (*.qzn)") shows
        // them once, as they match here.
        std::u16string description = parts[i];
        // Compared with the patterns as the program wrote them, before semicolons became spaces:
        // "Pics (*.a;*.b)" is cut to "Pics" and ends as "Pics (*.a *.b)". The 2 taken off are the
        // brackets.
        if (description.ends_with(u"(" + parts[i + 1] + u")")) {
            description.resize(description.size() - parts[i + 1].size() - 2);
            while (!description.empty() && description.back() == u' ')
                description.pop_back();
        }
        out.push_back(description.empty() ? u"(" + patterns + u")"
                                          : description + u" (" + patterns + u")");
    }
    return out;
}

std::u16string WindowsFace(const std::u16string& family) {
    if (family == u"Liberation Sans") return u"Arial";
    if (family == u"Liberation Serif") return u"Times New Roman";
    if (family == u"Liberation Mono") return u"Courier New";
    return family;
}

QMessageBox::StandardButton MessageBoxButton(int answer) {
    switch (answer) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

int QtDialogHost::MessageBox(const MessageBoxRequest& request) {
    Host().Settle();
    const CWinApp* app = AfxGetApp();
    // The request's own caption comes first, then the application's name, and an empty title if
    // there is no application object.
    QString caption = !request.caption.empty() ? ToQString(request.caption)
                      : app                    ? ToQString(app->m_pszAppName)
                                               : QString();
    QMessageBox box(IconOf(request.type), caption, ToQString(request.text), QMessageBox::NoButton,
                    OwnerWidget(request.owner));
    // Qt would otherwise guess whether the text is markup, and a message containing tags could
    // lose them.
    box.setTextFormat(Qt::PlainText);
    std::vector<int> answers = MessageBoxButtons(request.type);
    // Kept in step with answers: buttons[i] stands for answers[i]. The default button, the escape
    // button and the lookup after exec all rely on this shared index.
    std::vector<QAbstractButton*> buttons;
    for (int answer : answers)
        buttons.push_back(box.addButton(MessageBoxButton(answer)));
    box.setDefaultButton(static_cast<QPushButton*>(buttons[DefaultMessageBoxButton(request.type)]));
    // Esc means Cancel where there is one, or the only button of a one-button box. For other
    // boxes, such as Yes and No, the choice is left to Qt.
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (answers[i] == IDCANCEL || answers.size() == 1) box.setEscapeButton(buttons[i]);
    KeepTitleWhole(box);
    Host().PlaceAbove(&box);
    {
        // The block ends the question as soon as the box has closed, before the answer is worked
        // out.
        Question asked;
        EarlyInput early(&box);
        box.exec();
        early.Answered();
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return answers[i];
    // Closed without a button: the cancelling answer, as Windows gives it.
    for (int answer : answers)
        if (answer == IDCANCEL) return IDCANCEL;
    // With no Cancel among the answers, the last one stands for a box closed without a button.
    return answers.size() == 1 ? answers.front() : answers.back();
}

bool QtDialogHost::FileDialog(FileDialogRequest& request) {
    Host().Settle();
    QFileDialog dialog(OwnerWidget(request.owner), ToQString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only opening with OFN_FILEMUSTEXIST insists on an existing file; otherwise a name that does
    // not exist yet can be entered.
    dialog.setFileMode(request.open && (request.flags & OFN_FILEMUSTEXIST)
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    // The defaults are opposite: Qt asks before overwriting unless told not to, Windows asks only
    // when the flag is set.
    if (!(request.flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const auto& f : NameFilters(request.filter))
        filters << ToQString(f);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1 and Qt's list from 0. Values out of range are pulled in: with
        // three filters, 0 selects the first and 9 the third.
        int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    std::u16string ext = request.defaultExt;
    if (!ext.empty() && ext.front() == u'.') ext.erase(0, 1);
    if (!ext.empty()) dialog.setDefaultSuffix(ToQString(ext));
    QFileInfo proposed(ToQString(request.path));
    // An initial directory wins over the one in the proposed path, which is used only if it
    // exists. With neither, Qt chooses where to start.
    if (!request.initialDir.empty())
        dialog.setDirectory(ToQString(request.initialDir));
    else if (!request.path.empty() && proposed.dir().exists())
        dialog.setDirectory(proposed.absolutePath());
    // Only the name is passed, because a full path would also move the dialog away from the
    // directory set above.
    if (!request.path.empty()) dialog.selectFile(proposed.fileName());
    Host().PlaceAbove(&dialog);
    Question asked;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    request.path = ToU16(dialog.selectedFiles().first());
    // Back to counting from 1. With no filters indexOf gives -1, so the result is 0; of two
    // identical filters the first one's number is reported.
    request.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    request.readOnly = false;
    return true;
}

bool QtDialogHost::FontDialog(FontDialogRequest& request) {
    Host().Settle();
    const LOGFONT& lf = request.font;
    QFont initial(MapFace(lf.lfFaceName, lf.lfPitchAndFamily));
    // The sign of lfHeight is ignored and 96 pixels make an inch: -16 gives 12 points. A height of
    // 0 leaves the size open, and 10 points are used.
    double points = lf.lfHeight == 0 ? 10.0 : std::abs(lf.lfHeight) * 72.0 / 96.0;
    initial.setPointSizeF(points);
    // Both sides count weights on the same scale, 400 being normal, so the number carries over.
    // FW_DONTCARE is 0, which is below Qt's range, and is replaced.
    initial.setWeight(
        static_cast<QFont::Weight>(lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight));
    initial.setItalic(lf.lfItalic);
    initial.setUnderline(lf.lfUnderline);
    initial.setStrikeOut(lf.lfStrikeOut);
    bool ok = false;
    Question asked;
    QFont chosen = QFontDialog::getFont(&ok, initial, OwnerWidget(request.owner), QString(),
                                        QFontDialog::DontUseNativeDialog);
    if (!ok) return false;
    // Starts from the old font, so fields the dialog has no counterpart for keep their values.
    LOGFONT out = lf;
    // LF_FACESIZE includes the closing null of the Windows structure, which leaves one character
    // fewer for the name.
    out.lfFaceName = WindowsFace(ToU16(chosen.family())).substr(0, LF_FACESIZE - 1);
    // Negative, as Windows reads a negative height as that of the characters and a positive one as
    // that of the whole cell. 12 points become -16, which gives 12 points again the next time.
    out.lfHeight = -PointsToPixels(chosen.pointSizeF());
    out.lfWidth = 0;
    out.lfWeight = chosen.weight();
    out.lfItalic = chosen.italic();
    out.lfUnderline = chosen.underline();
    out.lfStrikeOut = chosen.strikeOut();
    request.font = out;
    // In tenths of a point: 10.5 points are stored as 105.
    request.pointSize = static_cast<int>(std::lround(chosen.pointSizeF() * 10));
    return true;
}

bool QtDialogHost::ColorDialog(ColorDialogRequest& request) {
    Host().Settle();
    // Qt keeps the custom colours for the whole program, not for one dialog, so all 16 are set
    // from this request before the dialog opens.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i,
                                     ToQColor(request.customColors[static_cast<std::size_t>(i)]));
    Question asked;
    QColor chosen = QColorDialog::getColor(ToQColor(request.color), OwnerWidget(request.owner),
                                           QString(), QColorDialog::DontUseNativeDialog);
    // Read before the test for Cancel, so custom colours the user changed are kept even when no
    // colour is chosen.
    for (int i = 0; i < 16; ++i) {
        QColor c = QColorDialog::customColor(i);
        request.customColors[static_cast<std::size_t>(i)] = RGB(c.red(), c.green(), c.blue());
    }
    // Qt reports a cancelled dialog by an invalid colour.
    if (!chosen.isValid()) return false;
    request.color = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

bool QtDialogHost::PageSetupDialog(PageSetupRequest& request) {
    Host().Settle();
    QPrinter printer(QPrinter::HighResolution);
    // With no name given, the printer stays the one Qt picks by default.
    if (!request.printer.empty()) printer.setPrinterName(ToQString(request.printer));
    QPageLayout::Unit unit = UnitOf(request.flags);
    double scale = Scale(request.flags);
    // Without PSD_MARGINS the request's margins are not looked at, and the dialog opens with the
    // printer's own.
    if (request.flags & PSD_MARGINS) {
        const CRect& m = request.margins;
        printer.setPageMargins(
            QMarginsF(m.left / scale, m.top / scale, m.right / scale, m.bottom / scale), unit);
    }
    QPageSetupDialog dialog(&printer, OwnerWidget(request.owner));
    Host().PlaceAbove(&dialog);
    Question asked;
    if (dialog.exec() != QDialog::Accepted) return false;
    // The dialog writes its settings into the printer object, so the result is read from there and
    // not from the dialog.
    QPageLayout layout = printer.pageLayout();
    QMarginsF m = layout.margins(unit);
    // The inverse of the division above: 1.25 inches become 1250. Rounding keeps a value slightly
    // under a whole unit from losing one.
    auto round = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
    request.margins = CRect(round(m.left()), round(m.top()), round(m.right()), round(m.bottom()));
    // The full sheet, margins included: upright A4 in millimetres gives 21000 by 29700.
    QRectF full = layout.fullRect(unit);
    request.paperSize = CSize(round(full.width()), round(full.height()));
    if (!printer.printerName().isEmpty()) request.printer = ToU16(printer.printerName());
    return true;
}

namespace {

QAbstractPrintDialog::PrintDialogOptions PrintOptionsOf(unsigned flags) {
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize;
    // The Windows flags take choices away while Qt's options add them, hence the negated tests.
    if (!(flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
    if (!(flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
    if (!(flags & PD_HIDEPRINTTOFILE)) options |= QAbstractPrintDialog::PrintToFile;
    return options;
}

// The user's choice back into the request: the range, copies, and the printer or file.
void ReadChoice(const QPrinter& printer, PrintDialogRequest& request) {
    // Cleared first because the code below only sets them. When everything is to be printed,
    // neither the range nor the selection bit is set, and fromPage and toPage keep their old
    // values.
    request.flags &= ~(PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE);
    if (printer.printRange() == QPrinter::PageRange) {
        request.flags |= PD_PAGENUMS;
        request.fromPage = printer.fromPage();
        request.toPage = printer.toPage();
    } else if (printer.printRange() == QPrinter::Selection) {
        request.flags |= PD_SELECTION;
    }
    if (printer.collateCopies()) request.flags |= PD_COLLATE;
    request.copies = printer.copyCount();
    request.printer = ToU16(printer.printerName());
    request.outputFile.clear();
    // Printing to a file shows as PDF output with a file name; otherwise outputFile stays empty.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        request.flags |= PD_PRINTTOFILE;
        request.outputFile = ToU16(printer.outputFileName());
    }
}

} // namespace

bool QtDialogHost::PrintDialog(PrintDialogRequest& request) {
    Host().Settle();
    // The dialog works on the program's printer settings, so the next job starts from them.
    QPrinter local(QPrinter::HighResolution);
    QPrinter* printer = ProgramPrinter() ? ProgramPrinter() : &local;
    // Applied before the dialog is made, so that it opens with the request's settings. ReadChoice
    // later reads the same printer object, which the dialog has changed.
    ApplyRequest(*printer, request);
    QPrintDialog dialog(printer, OwnerWidget(request.owner));
    dialog.setOptions(PrintOptionsOf(request.flags));
    // Page numbers start at 1, so a limit of 0 or less is raised to 1.
    dialog.setMinMax(std::max(1, request.minPage), std::max(1, request.maxPage));
    Host().PlaceAbove(&dialog);
    Question asked;
    if (dialog.exec() != QDialog::Accepted) return false;
    ReadChoice(*printer, request);
    return true;
}

namespace {

// Shows the window of a modal dialog or sheet over its owner and runs the loop until the
// core says the dialog is done (or its window went).
template <typename T> void RunModalWindow(T& wnd, bool centre) {
    QtPeer* peer = PeerOf(wnd);
    QWidget* w = peer ? peer->Widget() : nullptr;
    // With no widget there is nothing to show, and the call returns without entering the loop.
    if (!w) return;
    HWND h = wnd.GetSafeHwnd();
    Host().Flush();
    // Qt takes a window's modality only as it shows; a window the core showed already (while
    // a message on the way there was answered, say) would run its loop without keeping the
    // user out of the others, and unseen as modal by anything that asks.
    if (w->isVisible() && w->windowModality() != Qt::ApplicationModal) w->hide();
    w->setWindowModality(Qt::ApplicationModal);
    Host().PlaceAbove(w);
    if (centre) {
        // The size has to be final before centring, which works from it: around an owner centred
        // at (500, 400), a window of 300 by 200 is placed at (350, 300). Without a parent widget
        // it stays where it is.
        w->adjustSize();
        if (QWidget* owner = w->parentWidget()) {
            QRect area = owner->window()->geometry();
            w->setGeometry(
                QRect(area.center() - QPoint(w->width() / 2, w->height() / 2), w->size()));
        }
    }
    Host().ShowsItself(h);
    w->show();
    w->raise();
    w->activateWindow();
    {
        Question asked;
        // Taken while the widget is sure to exist; the condition below can still use the number
        // after the window has gone.
        const WId window = w->winId();
        // Remembers the first time the condition holds, so HoldKeysAfter is called once even if
        // the loop asks again.
        bool ended = false;
        Host().RunModal([h, window, &ended] {
            // Looked up by handle each time because wnd may be destroyed while the loop runs. A
            // handle that no longer leads to an object of type T also counts as done.
            auto* still = dynamic_cast<T*>(CWnd::FromHandle(h));
            const bool done = !still || still->IsEnded();
            // What the user typed behind the key that ended it is for what comes next.
            if (done && !ended) HoldKeysAfter(window);
            ended = ended || done;
            return done;
        });
    }
    // The handle is tested first because w is a plain pointer and does not turn null when its
    // widget is deleted with the window.
    if (CWnd::FromHandle(h) && w) w->hide();
}

} // namespace

void QtDialogHost::RunModal(CDialog& dialog) {
    // Dialogs were placed when their controls were laid out, or by the program since.
    RunModalWindow(dialog, false);
}

void QtDialogHost::RunModal(CPropertySheet& sheet) {
    // A sheet's size is known once its first page is in.
    RunModalWindow(sheet, true);
}

// The unnamed flags are not used: the menu is given the screen point as it stands. The result is
// what RunPopupMenu returns.
int QtDialogHost::TrackPopupMenu(CMenu& menu, unsigned, CPoint screen, CWnd* owner) {
    Host().Settle();
    // Set only if the owner itself is a frame. Otherwise the frame around the owner is passed as
    // the last argument, so at most one of the two handles is filled.
    HWND frame = dynamic_cast<CFrameWnd*>(owner) ? owner->GetSafeHwnd() : HWND{};
    // A window's own menu shows its prompts in the status bar of the frame it is in.
    CFrameWnd* prompts = owner && !frame.value ? owner->GetParentFrame() : nullptr;
    int chosen = RunPopupMenu(menu, QPoint(screen.x, screen.y), frame,
                              prompts ? prompts->GetSafeHwnd() : HWND{});
    Host().Settle();
    return chosen;
}

} // namespace platform::qt
