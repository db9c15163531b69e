// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Velmora_tr.h"

#include "exercise/trainer.h"
#include "pictures/pictures.h"
#include "windows/Velmora_main.h"
#include "windows/Velmora_pros.h"
#include "windows/design.h"

TTr* Tr = nullptr;

// Places are those in the scrollable content; the design is stored scrolled
// down by 89 pixels.
TTr::TTr() {
    SetCaption(QStringLiteral("Тренажёр"));
    SetWindowState(TWindowState::wsMaximized);
    SetBounds(13, 165, 1139, 514);
    SetFont(SansSerifFont);
    SetStoredScroll(89);

    SpeedButton1 = MakeTopicButton("SpeedButton1", {312, 144, 369, 41}, 1, 19);
    SpeedButton5 = MakeTopicButton("SpeedButton5", {40, 184, 369, 41}, 2, 20);
    SpeedButton2 = MakeTopicButton("SpeedButton2", {600, 408, 369, 41}, 4, 54);
    SpeedButton3 = MakeTopicButton("SpeedButton3", {312, 256, 369, 41}, 3, 8);
    SpeedButton6 = MakeTopicButton("SpeedButton6", {176, 336, 745, 41}, 5, 1);
    SpeedButton7 = MakeTopicButton("SpeedButton7", {312, 448, 369, 41}, 9, 44);
    SpeedButton8 = MakeTopicButton("SpeedButton8", {304, 488, 409, 41}, 8, 55);
    Image1 = MakeImage(this, "Image1", {0, 0, 1131, 129}, TAlign::alTop, true, pictures::CourseBanner);
    SpeedButton12 = MakeTopicButton("SpeedButton12", {552, 184, 409, 41}, 6, 0);
    SpeedButton9 = MakeTopicButton("SpeedButton9", {40, 408, 401, 41}, 7, 19);
    SpeedButton4 = MakeSpeedButton(this, "SpeedButton4", {432, 528, 209, 41},
                                   QStringLiteral("Назад в главное меню    "), pictures::TopicGlyph);
    Panel1 = new TPanel(this, "Panel1");
    Panel1->SetBounds(312, 240, 369, 17);

    OnCreate = [this] { FormCreate(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton5->OnClick = [this] { SpeedButton5Click(); };
    SpeedButton3->OnClick = [this] { SpeedButton3Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    SpeedButton6->OnClick = [this] { SpeedButton6Click(); };
    SpeedButton12->OnClick = [this] { SpeedButton12Click(); };
    SpeedButton9->OnClick = [this] { SpeedButton9Click(); };
    SpeedButton8->OnClick = [this] { SpeedButton8Click(); };
    SpeedButton7->OnClick = [this] { SpeedButton7Click(); };
    SpeedButton4->OnClick = [this] { SpeedButton4Click(); };
}

// A topic button: the topic's title and its trailing blanks, the topic glyph,
// the topic number as its tag.
TSpeedButton* TTr::MakeTopicButton(const char* name, QRect bounds, int topic, int trailingBlanks) {
    const QString caption =
        QString::fromUtf8(TrainerTopics[topic - 1].Title) + QString(trailingBlanks, QLatin1Char(' '));
    TSpeedButton* button = MakeSpeedButton(this, name, bounds, caption, pictures::TopicGlyph);
    button->Tag = topic;
    return button;
}

void TTr::FormCreate() {
    Panel1->SetCursorSlot(crHandSlot);
    SetCursorSlot(crHandSlot);
    SetBrushStyle(TBrushStyle::bsCross);
}

// The question window opens a series as it becomes visible. One that is up
// already opens the chosen series all the same, as if just shown, so that it
// never goes on with the old topic's questions under the new topic's length.
void TTr::StartTopic(int topic) {
    StartSeries(topic);
    if (Pros->Visible()) Application->Guard([] { Pros->FormShow(); });
    Pros->Show();
}

void TTr::SpeedButton1Click() { StartTopic(1); }
void TTr::SpeedButton5Click() { StartTopic(2); }
void TTr::SpeedButton3Click() { StartTopic(3); }
void TTr::SpeedButton2Click() { StartTopic(4); }
void TTr::SpeedButton6Click() { StartTopic(5); }
void TTr::SpeedButton12Click() { StartTopic(6); }
void TTr::SpeedButton9Click() { StartTopic(7); }
void TTr::SpeedButton8Click() { StartTopic(8); }
void TTr::SpeedButton7Click() { StartTopic(9); }

void TTr::SpeedButton4Click() {
    Form1->Show();
    Close();
}
