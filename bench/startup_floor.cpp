// Start-up benchmark, the floor: a bare Qt Widgets program whose window has
// the product window's size and the same number and mix of child widgets (as
// `findChildren<QWidget*>()` counts them: startup_brickcalc --describe), but
// none of the product's own work: no font registration, no style, no
// pictures, no hints, no version record. It ends at the window's first
// exposure, as startup_brickcalc does, so the difference between the two is
// what the product adds to a plain Qt start-up.
//
// The mix, as the product's window holds it: two column boxes with a scroll
// bar each, 5 group boxes, 47 labels and a link label, 17 edits, 3 count boxes
// (an edit and two arrow widgets in a box), 6 drop-down lists with 7, 5, 5, 6,
// 7 and 4 items and their own item delegate, 3 check boxes, 2 buttons, 2
// frames and a text edit.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <cstring>

#include "bench/first_show.h"

namespace {

// The product's lists open below the box rather than over it, so their popups
// have no scroll arrows; the floor's lists do the same, which keeps its widget
// count at the product's. Everything else is Qt's default style.
class TListBelowStyle final : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Russian texts of about the product's lengths, so that shaping and glyph
// loading of Cyrillic are part of the floor too.
QString Caption(int i) {
    return QStringLiteral("Параметр конструкции %1").arg(i);
}

// Places children of one box top to bottom in a grid of rows.
class TRows {
  public:
    explicit TRows(QWidget* box, int top = 18) : box_(box), y_(top) {}
    template <typename T>
    T* add(T* w, int x, int width, int height) {
        w->setGeometry(x, y_, width, height);
        return w;
    }
    void next(int step = 27) { y_ += step; }
    QWidget* box() const { return box_; }

  private:
    QWidget* box_;
    int y_;
};

void AddCountBox(TRows& rows, int x) {
    auto* box = rows.add(new QWidget(rows.box()), x, 102, 22);
    (new QLineEdit(QStringLiteral("0"), box))->setGeometry(0, 0, 87, 22);
    (new QWidget(box))->setGeometry(87, 0, 15, 11);
    (new QWidget(box))->setGeometry(87, 11, 15, 11);
}

void AddList(TRows& rows, int x, int items) {
    auto* list = rows.add(new QComboBox(rows.box()), x, 102, 19);
    list->setItemDelegate(new QStyledItemDelegate(list));
    for (int i = 0; i < items; ++i) {
        list->addItem(QStringLiteral("Вариант %1").arg(i + 1));
    }
    list->setCurrentIndex(0);
}

// One group: `edits` rows of caption, edit and unit label; optionally a count
// box row, a list row and a check box row.
QGroupBox* AddGroup(QWidget* column, int top, int height, int edits, int lists,
                    const int* listItems, bool countBox, bool checkBox) {
    auto* group = new QGroupBox(Caption(top), column);
    group->setGeometry(5, top, 479, height);
    TRows rows(group);
    if (countBox) {
        rows.add(new QLabel(Caption(1), group), 18, 170, 13);
        AddCountBox(rows, 200);
        rows.next();
    }
    for (int i = 0; i < lists; ++i) {
        rows.add(new QLabel(Caption(i), group), 18, 170, 13);
        AddList(rows, 200, listItems[i]);
        rows.next();
    }
    for (int i = 0; i < edits; ++i) {
        rows.add(new QLabel(Caption(i), group), 18, 170, 13);
        rows.add(new QLineEdit(QStringLiteral("%1,5").arg(i + 1), group), 200, 102, 21);
        rows.add(new QLabel(QStringLiteral("м"), group), 308, 48, 13);
        rows.next();
    }
    if (checkBox) {
        rows.add(new QCheckBox(QStringLiteral("Ввести общую площадь"), group), 18, 180, 17);
        rows.add(new QLineEdit(QStringLiteral("0"), group), 200, 102, 21);
        rows.next();
    }
    return group;
}

QWidget* Column(QWidget* window, const QRect& rect) {
    auto* column = new QWidget(window);
    column->setGeometry(rect);
    auto* bar = new QScrollBar(Qt::Vertical, column);
    bar->setGeometry(rect.width() - 17, 0, 17, rect.height());
    bar->hide();
    return column;
}

void BuildWindow(QWidget& window) {
    window.setWindowTitle(QStringLiteral("Калькулятор расчета количества кирпича"));
    window.resize(828, 537);

    QWidget* left = Column(&window, {0, 0, 489, 537});
    QWidget* right = Column(&window, {489, 0, 339, 537});

    // Left column: 5 groups holding 39 labels, 14 edits, 5 lists, 3 count
    // boxes and 3 check boxes with their total-area edits.
    const int perimeterLists[] = {0};
    const int brickLists[] = {7, 5, 5, 6};
    const int windowLists[] = {7};
    const int doorLists[] = {4};
    AddGroup(left, 5, 99, 3, 0, perimeterLists, false, false);
    QGroupBox* brick = AddGroup(left, 104, 265, 5, 4, brickLists, false, false);
    AddGroup(left, 369, 42, 2, 0, perimeterLists, true, true);
    AddGroup(left, 411, 42, 2, 1, windowLists, true, true);
    AddGroup(left, 453, 42, 2, 1, doorLists, true, true);
    // The two picture boxes and the remaining captions of the brick group.
    for (int i = 0; i < 2; ++i) {
        auto* picture = new QLabel(brick);
        picture->setGeometry(360, 20 + i * 120, 114, 114);
    }
    for (int i = 0; i < 8; ++i) {
        auto* label = new QLabel(Caption(40 + i), brick);
        label->setGeometry(18, 150 + i * 14, 170, 13);
    }

    // Right column: the pane, the buttons, the link, a separator and a panel.
    auto* pane = new QTextEdit(right);
    pane->setReadOnly(true);
    pane->setGeometry(0, 5, 334, 440);
    auto* panel = new QFrame(right);
    panel->setGeometry(0, 450, 334, 82);
    auto* bevel = new QFrame(panel);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setGeometry(0, 0, 334, 2);
    (new QPushButton(QStringLiteral("Расчитать"), panel))->setGeometry(8, 10, 100, 25);
    (new QPushButton(QStringLiteral("Печать"), panel))->setGeometry(116, 10, 100, 25);
    auto* link = new QLabel(QStringLiteral("www.example.ru"), panel);
    link->setGeometry(8, 45, 120, 13);
}

}  // namespace

int main(int argc, char** argv) {
    const bool describe = argc > 1 && std::strcmp(argv[1], "--describe") == 0;
    char* qtArgv[] = {argv[0], nullptr};
    int qtArgc = 1;
    QApplication qt(qtArgc, qtArgv);
    QApplication::setStyle(new TListBelowStyle);
    QWidget window;
    BuildWindow(window);
    new brickcalc::bench::TQuitAtFirstShow([&window] { return &window; }, describe);
    window.show();
    return QApplication::exec();
}
