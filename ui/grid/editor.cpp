/*
 * Edits a cell's text in place over QTextEdit while the text stays in code-page bytes (CP932 when
 * Japanese, else CP1252). Selections, caret positions and the length limit are all counted in
 * encoded bytes, and CharIndex and BytePosition convert between byte offsets and character
 * indices. Typed keys, pasted text and committed input-method text all pass through TypeText,
 * which applies the byte filter and the room left. OnKeyDown can take keys first, and OnExit is
 * called when the focus leaves for good.
 */
#include "ui/grid/editor.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

#include "platform/codepage.h"

namespace {

// The number of UTF-16 units of the character that starts at i.
int CharUnits(const QString& text, int i)
{
    // A surrogate pair is taken as one character, so it is never encoded split in half.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

}  // namespace

cuiInplaceEditor::cuiInplaceEditor(QWidget* parent, bool japanese) : QTextEdit(parent), japanese_(japanese)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::NoWrap);
    // Wrapping stays off until SetWrapWidth asks for a positive width.
    document()->setDocumentMargin(1);
}

std::string cuiInplaceEditor::Encode(const QString& text) const { return platform::EncodeDisplayText(text, japanese_); }

QString cuiInplaceEditor::Decode(const std::string& bytes) const
{
    return platform::DecodeDisplayText(bytes, japanese_);
}

int cuiInplaceEditor::CharIndex(const QString& text, int bytes) const
{
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        // Example: for "aあb" with bytes 2, where あ encodes to two bytes, a uses 1, then 1+2 > 2
        // stops the walk, giving index 1, so an offset inside a character rounds down to its
        // start.
        const int units = CharUnits(text, i);
        const int size = static_cast<int>(Encode(text.mid(i, units)).size());
        if (used + size > bytes)
            break;
        used += size;
        i += units;
    }
    return i;
}

int cuiInplaceEditor::BytePosition(const QString& text, int chars) const
{
    return static_cast<int>(Encode(text.left(chars)).size());
}

void cuiInplaceEditor::SetWrapWidth(int width)
{
    // A negative width counts as 0, which turns wrapping off; WrapAnywhere breaks lines even
    // inside words.
    wrapWidth_ = std::max(0, width);
    if (wrapWidth_ > 0) {
        setWordWrapMode(QTextOption::WrapAnywhere);
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(wrapWidth_);
    } else {
        setLineWrapMode(QTextEdit::NoWrap);
    }
}

std::string cuiInplaceEditor::Text() const
{
    QString text = toPlainText();
    // A wrapping editor's text is one line, matching TypeText, which drops line breaks while
    // wrapping.
    if (Wraps())
        text.remove(QLatin1Char('\n'));
    return Encode(text);
}

void cuiInplaceEditor::SetText(const std::string& text)
{
    setPlainText(Decode(text));
    // Clearing the undo stacks keeps Undo from stepping back to text the editor held before
    // SetText.
    document()->clearUndoRedoStacks();
}

void cuiInplaceEditor::SetSelection(int start, int length)
{
    const QString text = toPlainText();
    // Negative starts and lengths count as 0, and byte offsets past the end reach the last
    // character.
    const int from = CharIndex(text, std::max(0, start));
    const int to = CharIndex(text, std::max(0, start) + std::max(0, length));
    QTextCursor cursor = textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

int cuiInplaceEditor::CaretPosition() const { return BytePosition(toPlainText(), textCursor().position()); }

void cuiInplaceEditor::TypeText(const QString& text)
{
    QTextCursor cursor = textCursor();
    // The selection is about to be replaced, so its bytes do not count as used.
    const int used = static_cast<int>(Encode(toPlainText()).size() - Encode(cursor.selectedText()).size());
    int room = maxLength_ - used;
    QString out;
    for (int i = 0; i < text.size();) {
        const int units = CharUnits(text, i);
        const QString ch = text.mid(i, units);
        i += units;
        if (Wraps() && (ch == QLatin1String("\r") || ch == QLatin1String("\n")))
            continue;  // a wrapping editor's text is one line
        std::string bytes = Encode(ch);
        if (filter_) {
            bool dropped = false;
            const int first = static_cast<unsigned char>(bytes[0]);
            for (std::size_t k = 0; k < bytes.size(); ++k) {
                // Each byte goes to the filter with a trailing-byte flag and the lead byte; a zero
                // result drops the whole character.
                const int result = filter_(static_cast<unsigned char>(bytes[k]), k > 0 ? 1 : 0, k > 0 ? first : 0);
                dropped = dropped || (result & 0xFF) == 0;
                bytes[k] = static_cast<char>(result & 0xFF);
            }
            if (dropped)
                continue;
        }
        if (static_cast<int>(bytes.size()) > room)
            break;
        room -= static_cast<int>(bytes.size());
        out += Decode(bytes);
    }
    // Even with nothing to insert, a selection is replaced by the empty text, so typing over it
    // still deletes it.
    if (!out.isEmpty() || cursor.hasSelection()) {
        cursor.insertText(out);
        setTextCursor(cursor);
    }
}

void cuiInplaceEditor::keyPressEvent(QKeyEvent* event)
{
    // A handler returning true has taken the key.
    if (OnKeyDown && OnKeyDown(event))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key goes to the parent widget, so the grid can handle Enter.
        event->ignore();  // Enter is not text
        return;
    }
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Printable keys without Ctrl, Alt or Meta go through TypeText for the limit and the filter;
    // other keys (moves, Delete, shortcuts) are left to QTextEdit.
    if (!command && !text.isEmpty() && text.at(0).isPrint()) {
        TypeText(text);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void cuiInplaceEditor::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    // A pop-up menu or another window (a message box) takes the focus only
    // for a while: the edit goes on when it comes back.
    const Qt::FocusReason reason = event->reason();
    // Any other loss of focus ends the edit.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && OnExit)
        OnExit();
}

void cuiInplaceEditor::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        // A composition still in progress is left to QTextEdit.
        QTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition's end first, its text then typed like keys, then a new
    // composition when one follows.
    QInputMethodEvent end;
    // An empty commit over the replacement range closes the composition without inserting text, so
    // the committed text can go through TypeText's limit and filter.
    end.setCommitString(QString(), event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&end);
    TypeText(commit);
    if (!event->preeditString().isEmpty()) {
        QInputMethodEvent next(event->preeditString(), event->attributes());
        QTextEdit::inputMethodEvent(&next);
    }
    event->accept();
}

// Only text is accepted from a drop or a paste.
bool cuiInplaceEditor::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void cuiInplaceEditor::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        TypeText(source->text());
}
