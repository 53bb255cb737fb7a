// The window built from its layout shows exactly the texts of the form's
// description (`DescribeFormJson`, what `brickcalc-report --describe`
// prints): each control's caption beside it and its unit after it, its hint,
// its items and first value, the group titles, the button texts, the pane's
// name and the caption. Every label and tooltip of the window is one of them.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>

#include "tests/ui/window_fixture.h"
#include "wire/report_json.h"

using namespace brickcalc;
using namespace brickcalc::test;

namespace {

QJsonObject Description() {
    const std::string text = DescribeFormJson();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qFatal("the description is not a JSON object: %s", qPrintable(error.errorString()));
    }
    return doc.object();
}

int MiddleY(const QWidget* w) {
    return w->geometry().center().y();
}

// The nearest widget beside `control` on its row, left of it (its caption)
// or right of it (its unit); null if there is none.
QWidget* OnTheRow(const QWidget* control, bool left) {
    QWidget* found = nullptr;
    int distance = 0;
    for (QWidget* w : control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == control || qAbs(MiddleY(w) - MiddleY(control)) > 4) {
            continue;
        }
        const int gap = left ? control->geometry().left() - w->geometry().right()
                             : w->geometry().left() - control->geometry().right();
        if (gap > 0 && (found == nullptr || gap < distance)) {
            found = w;
            distance = gap;
        }
    }
    return found;
}

QString TextOf(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    if (const auto* box = qobject_cast<const QAbstractButton*>(w)) {
        return box->text();
    }
    return {};
}

}  // namespace

class TestWindowFormTexts : public QObject {
    Q_OBJECT

  private slots:
    void controlsShowTheirTexts_data();
    void controlsShowTheirTexts();
    void groupsButtonsPaneAndCaption();
    void everyLabelAndHintIsTheDescriptions();
};

void TestWindowFormTexts::controlsShowTheirTexts_data() {
    QTest::addColumn<QJsonObject>("control");
    for (const QJsonValue c : Description()[QStringLiteral("controls")].toArray()) {
        const QByteArray key = c[QStringLiteral("key")].toString().toUtf8();
        QTest::newRow(key.constData()) << c.toObject();
    }
}

void TestWindowFormTexts::controlsShowTheirTexts() {
    QFETCH(QJsonObject, control);
    TWindowFixture f;
    const QString kind = control[QStringLiteral("kind")].toString();
    QWidget* w = f.get(control[QStringLiteral("name")].toString().toLatin1());
    const QJsonValue value = control[QStringLiteral("value")];

    QCOMPARE(w->toolTip(), control[QStringLiteral("hint")].toString());
    QCOMPARE(w->accessibleName(), control[QStringLiteral("name_for_screen_reader")].toString());

    // The caption: a tick's own text; otherwise the label (or, for a total
    // area, the tick) left of the control on its row.
    const QString caption = control[QStringLiteral("caption")].toString();
    if (kind == QLatin1String("tick")) {
        auto* box = qobject_cast<QCheckBox*>(w);
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), caption);
        QCOMPARE(box->isChecked(), value.toBool());
    } else {
        const QWidget* left = OnTheRow(w, true);
        QVERIFY(left != nullptr);
        QCOMPARE(TextOf(left), caption);
    }
    const QWidget* right = OnTheRow(w, false);
    const QJsonValue unit = control[QStringLiteral("unit")];
    if (unit.isNull()) {
        QVERIFY2(right == nullptr || qobject_cast<const QLabel*>(right) == nullptr,
                 qPrintable(TextOf(right)));
    } else {
        QVERIFY(right != nullptr);
        QCOMPARE(TextOf(right), unit.toString());
    }

    if (kind == QLatin1String("edit")) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        QVERIFY(edit != nullptr);
        QCOMPARE(edit->text(), value.toString());
    } else if (kind == QLatin1String("count")) {
        auto* count = qobject_cast<TCSpinEdit*>(w);
        QVERIFY(count != nullptr);
        QCOMPARE(count->editor()->text(), value.toString());
    } else if (kind == QLatin1String("list")) {
        auto* list = qobject_cast<QComboBox*>(w);
        QVERIFY(list != nullptr);
        QCOMPARE(list->currentIndex(), value.toInt());
        const QJsonArray items = control[QStringLiteral("items")].toArray();
        QCOMPARE(list->count(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i][QStringLiteral("index")].toInt(), i);
            QCOMPARE(list->itemText(i), items[i][QStringLiteral("text")].toString());
        }
    }
}

void TestWindowFormTexts::groupsButtonsPaneAndCaption() {
    const QJsonObject form = Description();
    TWindowFixture f;
    QCOMPARE(f.form().windowTitle(), form[QStringLiteral("caption")].toString());
    for (const QJsonValue g : form[QStringLiteral("groups")].toArray()) {
        auto* group = f.get<QGroupBox>(g[QStringLiteral("name")].toString().toLatin1());
        QCOMPARE(group->title(), g[QStringLiteral("title")].toString());
        // Its controls are in it, top to bottom.
        int y = -1;
        for (const QJsonValue key : g[QStringLiteral("controls")].toArray()) {
            QString name;
            for (const QJsonValue c : form[QStringLiteral("controls")].toArray()) {
                if (c[QStringLiteral("key")] == key) {
                    name = c[QStringLiteral("name")].toString();
                    QCOMPARE(c[QStringLiteral("group")], g[QStringLiteral("key")]);
                }
            }
            QWidget* w = f.get(name.toLatin1());
            QCOMPARE(w->parentWidget(), group);
            QVERIFY2(MiddleY(w) >= y, qPrintable(name));
            y = MiddleY(w);
        }
    }
    for (const QJsonValue b : form[QStringLiteral("buttons")].toArray()) {
        QCOMPARE(f.get<QPushButton>(b[QStringLiteral("name")].toString().toLatin1())->text(),
                 b[QStringLiteral("text")].toString());
    }
    const QJsonObject pane = form[QStringLiteral("pane")].toObject();
    QCOMPARE(f.get<QTextEdit>(pane[QStringLiteral("name")].toString().toLatin1())->accessibleName(),
             pane[QStringLiteral("title")].toString());
    QCOMPARE(f.get<QLabel>("LabelSite")->text(),
             form[QStringLiteral("site")][QStringLiteral("text")].toString());
    // The pictures are named as the description names them.
    const QJsonObject pictures = form[QStringLiteral("pictures")].toObject();
    const int brick = f.get<QComboBox>("ComboBox_Brick")->currentIndex();
    const int picture = pictures[QStringLiteral("brick_for_item")][brick].toInt();
    QString name;
    for (const QJsonValue p : pictures[QStringLiteral("brick")].toArray()) {
        if (p[QStringLiteral("index")].toInt() == picture) {
            name = p[QStringLiteral("name")].toString();
        }
    }
    QCOMPARE(f.get<QLabel>("ImageBrick")->accessibleName(), name);
}

// No label shows a text the description does not have, and no control has a
// hint that it does not give.
void TestWindowFormTexts::everyLabelAndHintIsTheDescriptions() {
    const QJsonObject form = Description();
    QSet<QString> texts;
    QSet<QString> hints;
    for (const QJsonValue c : form[QStringLiteral("controls")].toArray()) {
        texts << c[QStringLiteral("caption")].toString() << c[QStringLiteral("unit")].toString();
        hints << c[QStringLiteral("hint")].toString();
    }
    texts << form[QStringLiteral("site")][QStringLiteral("text")].toString();
    TWindowFixture f;
    int labels = 0;
    for (const QLabel* label : f.form().findChildren<QLabel*>()) {
        if (!label->pixmap().isNull() || label->objectName().startsWith(QLatin1String("Image"))) {
            continue;  // a picture
        }
        if (label->objectName().isEmpty()) {
            continue;  // a part of a compound widget, not a row of the form
        }
        QVERIFY2(texts.contains(label->text()),
                 qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
        ++labels;
    }
    QVERIFY(labels > 0);
    for (const QWidget* w : f.form().findChildren<QWidget*>()) {
        if (!w->toolTip().isEmpty()) {
            QVERIFY2(hints.contains(w->toolTip()), qPrintable(w->objectName()));
        }
    }
}

QTEST_MAIN(TestWindowFormTexts)

#include "tst_window_form_texts.moc"
