/*
 * Lists the bytes that differ between the debug comparison base and the current image in a
 * read-only modal window, then makes the current image the new base. DebugCompareText builds the
 * text, and the dialog can cover a given widget.
 */
#include "app/debug_compare.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

#include "image/eeprom.h"
#include "model/cuimain.h"

std::string DebugCompareText(const cmcEeprom& base, const cmcEeprom& current)
{
    // A size mismatch gives one message instead of a list.
    if (base.GetSize() != current.GetSize())
        return "Not match size !";
    std::string text;
    const std::uint8_t* a = base.Bytes();
    const std::uint8_t* b = current.Bytes();
    // Null byte pointers give an empty text, the same as no differences.
    for (int address = 0; a && b && address < base.GetSize(); ++address) {
        if (a[address] == b[address])
            continue;
        char line[40];
        // E.g. byte 0x1A changed from 0x05 to 0xFF gives "001A : 05 -> FF"; lines are joined by
        // newlines with none trailing.
        std::snprintf(line, sizeof line, "%04X : %02X -> %02X", static_cast<unsigned>(address), a[address], b[address]);
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

cuiDebugCompareWindow::cuiDebugCompareWindow(cuiMain& main, QWidget* mainForm, QWidget* place) : QDialog(mainForm)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Debug compare"));
    memo_ = new QPlainTextEdit(this);
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(memo_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close_);
    column->addLayout(bottom);

    memo_->setPlainText(QString::fromLatin1(DebugCompareText(main.DebugCompareImage(), main.CurrentImage())));
    // The base is replaced only after the text is built, so the next opening lists changes made
    // from here on.
    main.DebugCompareImage() = main.CurrentImage();

    if (place) {
        // Uses the place widget's screen rectangle so the window covers it exactly.
        const QRect area(place->mapToGlobal(QPoint(0, 0)), place->size());
        setGeometry(area);
    }
    close_->setFocus();
}

void ShowDebugCompareWindow(cuiMain& main, QWidget* mainForm, QWidget* place)
{
    cuiDebugCompareWindow window(main, mainForm, place);
    window.exec();
}
