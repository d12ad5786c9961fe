// The form a dialog template's controls are laid out in: places for every control of the
// template, filled as the controls are made, arranged as the dialog plan says.
#pragma once

#include <vector>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "platform/core/Resources.h"
#include "platform/qt/DialogLayout.h"

class CWnd;
class QGridLayout;
class QGroupBox;

namespace platform::qt {

class QtPeer;
class QtWindowHost;

class TemplateForm {
public:
    // Lays the places out on content, which keeps the layout. A form that scrolls keeps all
    // but its bottom row of buttons in a scroll area.
    TemplateForm(QtWindowHost& host, QWidget* content, const DialogTemplate& t,
                 bool scrolls = false);

    // Puts the child's widget into its place when it is one of the template's controls (in
    // the order they are made, or by id for a control that takes another's place); false for
    // others, which keep the positions the program gives them.
    bool Place(CWnd& child, QtPeer& peer);
    void Remove(const CWnd& child);
    // All of the template's controls are there.
    bool Complete() const { return made_ >= static_cast<int>(slots_.size()); }
    // Tells every placed control where the layout put it.
    void Report();
    // The size a form of the template takes once its controls are made, measured on widgets
    // that stand in for them (texts the program puts in later can make it larger).
    static QSize ExpectedSize(QtWindowHost& host, const DialogTemplate& t);

private:
    struct Slot {
        int id = 0;
        QPointer<QWidget> box;     // holds the control's widget
        QPointer<QWidget> widget;  // the control's widget, once made
        QPointer<QWidget> members; // a group box's members
        Qt::Alignment align;       // where the widget stands in its place; none: it fills it
    };
    QWidget* Build(const LayoutItem& item);
    void BuildInto(QGridLayout* grid, const std::vector<LayoutItem>& items);
    QWidget* SlotBox(int index, Qt::Alignment align = {});
    void Put(int index, QWidget* w);
    void Fill(int index, CWnd& child, QtPeer& peer);

    QtWindowHost& host_;
    QPointer<QWidget> content_;
    const DialogTemplate* template_;
    DialogPlan plan_;
    std::vector<Slot> slots_;
    int made_ = 0;
};

} // namespace platform::qt
