// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Velmora_main.h"

#include "exercise/datafiles.h"
#include "exercise/testrun.h"
#include "framework/cursorfile.h"
#include "pictures/pictures.h"
#include "windows/Velmora_kontr.h"
#include "windows/Velmora_logo.h"
#include "windows/Velmora_mat.h"
#include "windows/Velmora_spr.h"
#include "windows/Velmora_tr.h"
#include "windows/datafolder.h"
#include "windows/design.h"

#include <QScopeGuard>

// Builds the main menu window and routes its buttons to the other windows. Two sets of buttons
// share the left column, the menu itself and the test variants with their way back, and two click
// handlers swap them. FormCreate fills in the hint text, the banner and the shared cursor;
// FormShow then opens the splash. The other windows are reached through global pointers without a
// null check, so Logo must be set before this window is shown, and the rest before their buttons
// are clicked.
TForm1* Form1 = nullptr;

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to this file.
const std::string CursorMessage = "Check your cursor(data\\cur\\cp_07han.cur";

namespace {

const TFont WindowFont{QStringLiteral("MS Reference Sans Serif"), 11, clWindowText, fsRegular};
const TFont MenuFont{QStringLiteral("MS Reference Sans Serif"), 11, clGreen, fsItalic};
const TFont MenuFontBold{QStringLiteral("MS Reference Sans Serif"), 11, clGreen, fsBold | fsItalic};

} // namespace

TForm1::TForm1() {
    SetCaption(QStringLiteral("Тригонометрия"));
    SetWindowState(TWindowState::wsMaximized);
    SetPosition(TPosition::poDefault);
    SetBounds(-1, 97, 1164, 648);
    SetFont(WindowFont);

    SpeedButton2 = MakeSpeedButton(this, "SpeedButton2", {0, 224, 289, 70},
                              QStringLiteral(" Учебное пособие                  "), pictures::BookGlyph);
    // Set after creation to override the window's font. Three menu buttons share this one, while
    // SpeedButton1 gets the bold variant.
    SpeedButton2->SetFont(MenuFont);
    SpeedButton1 = MakeSpeedButton(this, "SpeedButton1", {8, 296, 201, 73}, QStringLiteral("Справочник"),
                              pictures::StarGlyph);
    SpeedButton1->SetFont(MenuFontBold);
    SpeedButton4 = MakeSpeedButton(this, "SpeedButton4", {40, 368, 209, 73}, QStringLiteral("Контрольные тесты"),
                              pictures::SheetGlyph);
    SpeedButton4->SetFont(MenuFont);
    SpeedButton3 = MakeSpeedButton(this, "SpeedButton3", {32, 440, 201, 73}, QStringLiteral("Тренажёр"),
                              pictures::QuizGlyph);
    SpeedButton3->SetFont(MenuFont);

    // The built-in banner is set first; FormCreate later loads the one from the data folder into
    // the same control.
    Image1 = MakeImage(this, "Image1", BannerBounds, TAlign::alTop, true, pictures::CourseBanner,
                       BannerDescription);

    Label1 = new TLabel(this, "Label1");
    // The numbers line up with the neighbours: the left edge 353 is the panel's 288 + 65, and 353
    // + 787 gives 1140, the width of the banner.
    Label1->SetBounds(353, 169, 787, 667);
    Label1->SetAlign(TAlign::alRight);
    Label1->SetFont({QStringLiteral("Monotype Corsiva"), 36, clWindowText, fsRegular});
    Label1->WordWrap = true;

    // The variant buttons lie over the main menu. SpeedButton7, for example, spans y 233 to 264,
    // inside SpeedButton2's 224 to 294, so the two sets must not be visible together. When moving
    // a button, check it against both sets.
    SpeedButton6 = MakeSpeedButton(this, "SpeedButton6", {56, 296, 185, 33}, QStringLiteral("Вариант 2"),
                              pictures::ArrowGlyph);
    SpeedButton7 = MakeSpeedButton(this, "SpeedButton7", {48, 233, 185, 31}, QStringLiteral("Вариант 1"),
                              pictures::ArrowGlyph);
    SpeedButton8 = MakeSpeedButton(this, "SpeedButton8", {72, 384, 185, 33}, QStringLiteral("Вариант 3"),
                              pictures::ArrowGlyph);
    SpeedButton9 = MakeSpeedButton(this, "SpeedButton9", {72, 456, 185, 33}, QStringLiteral("Вариант 4"),
                              pictures::ArrowGlyph);
    SpeedButton10 = MakeSpeedButton(this, "SpeedButton10", {72, 536, 185, 33}, QStringLiteral("Вариант 5"),
                               pictures::ArrowGlyph);
    SpeedButton10->SetFont({QStringLiteral("Microsoft Sans Serif"), 11, clWindowText, fsRegular});
    SpeedButton11 = MakeSpeedButton(this, "SpeedButton11", {72, 584, 209, 33}, QStringLiteral("Назад в меню"),
                               pictures::ArrowGlyph);

    Image2 = MakeImage(this, "Image2", {32, 168, 225, 57}, TAlign::alNone, true, pictures::TestBanner,
                       QStringLiteral("Контрольные тесты"));

    SpeedButton5 = MakeSpeedButton(this, "SpeedButton5", {0, 616, 289, 73},
                              QStringLiteral("Выход") + QString(51, QLatin1Char(' ')), pictures::DoorGlyph);

    Panel1 = new TPanel(this, "Panel1");
    Panel1->SetBounds(288, 168, 65, 668);
    Panel1->SingleBorder = true;

    // The window starts in the main menu state, the same one SpeedButton11Click restores. The
    // element type is spelled out because the list mixes buttons with an image, and a bare brace
    // list could not deduce a common type.
    for (TControl* hidden : std::initializer_list<TControl*>{SpeedButton6, SpeedButton7, SpeedButton8, SpeedButton9,
                                                             SpeedButton10, SpeedButton11, Image2})
        hidden->SetVisible(false);

    // The handlers are only stored here. FormCreate runs when OnCreate fires, so it can count on
    // every control made above.
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnMouseMove = [this] { FormMouseMove(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    SpeedButton3->OnClick = [this] { SpeedButton3Click(); };
    SpeedButton4->OnClick = [this] { SpeedButton4Click(); };
    SpeedButton5->OnClick = [this] { SpeedButton5Click(); };
    SpeedButton6->OnClick = [this] { SpeedButton6Click(); };
    SpeedButton7->OnClick = [this] { SpeedButton7Click(); };
    SpeedButton8->OnClick = [this] { SpeedButton8Click(); };
    SpeedButton9->OnClick = [this] { SpeedButton9Click(); };
    SpeedButton10->OnClick = [this] { SpeedButton10Click(); };
    SpeedButton11->OnClick = [this] { SpeedButton11Click(); };
    // Moving over a main menu button clears the submenu highlight, while moving over a submenu
    // button sets that button's own.
    SpeedButton1->OnMouseMove = [this] { SpeedButton1MouseMove(); };
    SpeedButton2->OnMouseMove = [this] { SpeedButton2MouseMove(); };
    SpeedButton3->OnMouseMove = [this] { SpeedButton3MouseMove(); };
    SpeedButton4->OnMouseMove = [this] { SpeedButton4MouseMove(); };
    SpeedButton6->OnMouseMove = [this] { SpeedButton6MouseMove(); };
    SpeedButton7->OnMouseMove = [this] { SpeedButton7MouseMove(); };
    SpeedButton8->OnMouseMove = [this] { SpeedButton8MouseMove(); };
    SpeedButton9->OnMouseMove = [this] { SpeedButton9MouseMove(); };
    SpeedButton10->OnMouseMove = [this] { SpeedButton10MouseMove(); };
    SpeedButton11->OnMouseMove = [this] { SpeedButton11MouseMove(); };
    Image1->OnMouseMove = [this] { Image1MouseMove(); };
    Label1->OnMouseMove = [this] { Label1MouseMove(); };
    Panel1->OnMouseMove = [this] { Panel1MouseMove(); };
}

void TForm1::FormCreate() {
    Label1->SetCaption(QString());
    {
        // Every line starts on a row of its own, after a carriage return; the
        // lines read before a failure stay shown.
        QString hint;
        // Fires when the block is left, also when ForEachLine throws. The guard refers to hint,
        // which is declared first and so is still alive at that point. Lines "a" and "b" give
        // "\ra\rb".
        const auto showHint = qScopeGuard([&] { Label1->SetCaption(hint); });
        ForEachLine(HintTextFile, [&hint](const std::string& line) {
            // The file's text is ANSI, while QString::fromStdString expects UTF-8, hence the
            // conversion in between.
            hint += QLatin1Char('\r') + QString::fromStdString(AnsiToUtf8(line));
        });
    }

    // An exception from reading the hint text leaves FormCreate before this point, so neither the
    // banner nor the cursor is loaded then.
    Image1->Picture.LoadFromFile(CourseBannerFile);

    if (const auto hand = LoadCursorFile(HandCursorFile)) {
        // Fills the slot that the other windows select by number without loading a cursor
        // themselves. The hot spot comes from the file too, so that the point that clicks matches
        // the drawing.
        Screen->Cursors[crHandSlot] = QCursor(QPixmap::fromImage(hand->Image), hand->HotSpot.x(), hand->HotSpot.y());
        // The slot is assigned only after a successful load. Otherwise the form and these controls
        // keep the cursor they had, and the user gets the message instead.
        SetCursorSlot(crHandSlot);
        for (TControl* control : std::initializer_list<TControl*>{SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                                                  Image1, Label1, Panel1})
            control->SetCursorSlot(crHandSlot);
    } else {
        ShowMessage(CursorMessage);
    }

    SetBrushStyle(TBrushStyle::bsDiagCross);
}

// Runs whenever OnShow fires, with no flag to limit it to the first time.
void TForm1::FormShow() { Logo->ShowModal(); }

void TForm1::SpeedButton1Click() { Spr->ShowModal(); }

// The study guide and the trainer open with Show, not ShowModal, so the main window stays usable
// beside them.
void TForm1::SpeedButton2Click() { Mat->Show(); }

void TForm1::SpeedButton3Click() { Tr->Show(); }

// Switches the left column to the variant submenu. SpeedButton11Click is its exact reverse, so a
// control added to one handler needs adding to the other, and a submenu control also to the
// constructor's hidden list.
void TForm1::SpeedButton4Click() {
    Image2->SetVisible(true);
    for (TSpeedButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) button->SetVisible(false);
    for (TSpeedButton* button : {SpeedButton6, SpeedButton7, SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11})
        button->SetVisible(true);
}

void TForm1::SpeedButton11Click() {
    Image2->SetVisible(false);
    for (TSpeedButton* button : {SpeedButton11, SpeedButton10, SpeedButton9, SpeedButton8, SpeedButton7, SpeedButton6})
        button->SetVisible(false);
    for (TSpeedButton* button : {SpeedButton4, SpeedButton3, SpeedButton2, SpeedButton1}) button->SetVisible(true);
}

// Showing comes last because the test window begins its run as it opens, so the title and the
// variant must be set by then. A click on SpeedButton8 gives the title "Вариант 3" and variant 3.
// If ChooseTestVariant throws, the test window is not opened.
void TForm1::StartControlTest(const TSpeedButton* button, int variant) {
    Kontr->SetCaption(button->Caption());
    ChooseTestVariant(variant);
    Kontr->ShowModal();
}

// Button numbers do not follow the variants: SpeedButton7 is variant 1 and SpeedButton6 is variant
// 2. Each number passed here must match the caption set in the constructor, since that caption
// becomes the test's title.
void TForm1::SpeedButton7Click() { StartControlTest(SpeedButton7, 1); }
void TForm1::SpeedButton6Click() { StartControlTest(SpeedButton6, 2); }
void TForm1::SpeedButton8Click() { StartControlTest(SpeedButton8, 3); }
void TForm1::SpeedButton9Click() { StartControlTest(SpeedButton9, 4); }
void TForm1::SpeedButton10Click() { StartControlTest(SpeedButton10, 5); }

void TForm1::SpeedButton5Click() { Close(); }

// Resets all six without tracking which one was highlighted, so it can be called on each mouse
// move whatever the current state, even while the submenu is hidden.
void TForm1::ResetSubmenuHighlight() {
    for (TSpeedButton* button : {SpeedButton10, SpeedButton11, SpeedButton9, SpeedButton8, SpeedButton7, SpeedButton6})
        button->SetFlat(false);
}

// Mouse moves go to the control under the pointer, not to the form behind it, so each surface
// around the submenu needs its own handler to clear the highlight.
void TForm1::FormMouseMove() { ResetSubmenuHighlight(); }
void TForm1::Panel1MouseMove() { ResetSubmenuHighlight(); }
void TForm1::Label1MouseMove() { ResetSubmenuHighlight(); }
void TForm1::Image1MouseMove() { ResetSubmenuHighlight(); }
void TForm1::SpeedButton1MouseMove() { ResetSubmenuHighlight(); }
void TForm1::SpeedButton2MouseMove() { ResetSubmenuHighlight(); }
void TForm1::SpeedButton3MouseMove() { ResetSubmenuHighlight(); }
void TForm1::SpeedButton4MouseMove() { ResetSubmenuHighlight(); }

// Each of these marks only its own button and leaves clearing to the handlers above.
void TForm1::SpeedButton7MouseMove() { SpeedButton7->SetFlat(true); }
void TForm1::SpeedButton6MouseMove() { SpeedButton6->SetFlat(true); }
void TForm1::SpeedButton8MouseMove() { SpeedButton8->SetFlat(true); }
void TForm1::SpeedButton9MouseMove() { SpeedButton9->SetFlat(true); }
void TForm1::SpeedButton10MouseMove() { SpeedButton10->SetFlat(true); }
void TForm1::SpeedButton11MouseMove() { SpeedButton11->SetFlat(true); }
