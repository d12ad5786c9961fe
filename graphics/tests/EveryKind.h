// One picture holding every kind of graphic a picture stream can carry: the picture stream's
// tests read it back, and the fuzz seeds of the stream reader are made of it.
#pragma once

#include "graphics/pxgdll.h"

#include <memory>

namespace pxgtest {

// Graphics a selection set in the picture refers to; they outlive the picture.
struct Owner {
    pxg::TPicture picture;
    Owner() {
        picture.Add(new pxg::TRectangle(1, 1, 2, 2));
        picture.Add(new pxg::TGEllipse(3, 3, 9, 9, 1, nullptr));
    }
};

// One picture holding every kind of graphic a picture stream can carry.
inline std::unique_ptr<pxg::TPicture> everyKind(const Owner& owner) {
    auto picture = std::make_unique<pxg::TPicture>(1);
    auto* plain = new pxg::TGraphic(1, 2, 3, 4);
    plain->id = 11;
    picture->Add(plain);

    auto* label = new pxg::TLabel(10, 20, u"Label");
    pxg::TQZTextPen font;
    font.logFont.setFace(u"Arial");
    font.logFont.height = -14;
    label->SetTextPen(&font);
    picture->Add(label);

    picture->Add(new pxg::TShape(0, 0, 5, 5, 1));

    auto* nested = new pxg::TPicture(1);
    nested->Add(new pxg::TRectangle(50, 50, 60, 60));
    nested->Add(new pxg::TLabel(55, 55, u"inner"));
    picture->Add(nested);

    auto* line = new pxg::TLine(0, 0, 100, 40);
    line->GetPen()->width = 3;
    picture->Add(line);

    auto* rect = new pxg::TRectangle(5, 6, 7, 8);
    rect->SetColorNum(3, 0, 2, false, 0);
    picture->Add(rect);

    auto* selection = new pxg::TSubpicture(1);
    selection->Add(owner.picture.At(0));
    selection->Add(owner.picture.At(1));
    picture->Add(selection);

    picture->Add(new pxg::TGIcon(30, 30, uint16_t{32512}));

    auto* region = new pxg::TGRegion(0);
    region->Add(new pxg::TRectangle(0, 0, 8, 8));
    picture->Add(region);

    auto* aligned = new pxg::TAligned(100, 10, u"centred", 0, pxg::taCenter);
    aligned->third = 5;
    picture->Add(aligned);

    auto* marks = new pxg::TPolymark(0);
    const pxg::TGPoint m1(10, 10), m2(40, 10);
    marks->AddMark(&m1);
    marks->AddMark(&m2);
    picture->Add(marks);

    auto* chooser = new pxg::TChooser(5, 5);
    const pxg::TGPoint corner(25, 25);
    chooser->SetCorner(&corner);
    picture->Add(chooser);

    picture->Add(new pxg::TGEllipse(0, 0, 30, 20, 1, nullptr));

    auto* polyline = new pxg::TPolyline(1);
    for (int i = 0; i < 5; ++i)
        polyline->Add(new pxg::TGPoint(i * 10, (i % 2) * 10));
    picture->Add(polyline);

    picture->Add(new pxg::TRoundRect(0, 0, 60, 30));

    auto* bezier = new pxg::TBezier(1);
    bezier->SetStep(5);
    for (const pxg::TGPoint& p :
         {pxg::TGPoint(0, 0), pxg::TGPoint(0, 100), pxg::TGPoint(100, 100), pxg::TGPoint(100, 0)})
        bezier->Add(new pxg::TGPoint(p));
    picture->Add(bezier);

    picture->Add(new pxg::TGBitmap(0, 0, 64, 48, 1));
    picture->Add(new pxg::TPie(0, 0, 40, 40, 40, 20, 20, 0, 1));
    picture->Add(new pxg::TEllipticalArc(0, 0, 40, 40, 20, 0, 0, 20, 1));

    auto* polygon = new pxg::TPolygon(1);
    for (const pxg::TGPoint& p : {pxg::TGPoint(0, 0), pxg::TGPoint(10, 0), pxg::TGPoint(5, 8)})
        polygon->Add(new pxg::TGPoint(p));
    picture->Add(polygon);
    return picture;
}

} // namespace pxgtest
