/*
 * Holds the parts the D-STAR dialogs share: text conversion between image or catalog bytes and
 * QString, a list widget whose delegate paints each row by the list's enabled and focus state, a
 * read-only display edit, and dialog placement. cuiDvList::SetItems refills a list with signals
 * blocked, so callers can reset it from model state without re-entering their own change handlers.
 */
#include "model_ui/dstar/dv_dialog_parts.h"

#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include "catalog/gtex.h"
#include "settings/gui/placement_qt.h"
#include "ui/menus/menu_common.h"

namespace {

constexpr int kTextLeft = 3;

class DvListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* list = qobject_cast<const QListWidget*>(parent());
        const QPalette& pal = option.palette;
        // With no list parent the rows paint as disabled; the later branches run only when list is
        // non-null.
        const bool enabled = list && list->isEnabled();
        const bool selected = option.state & QStyle::State_Selected;
        QColor ground = Qt::white;
        QColor ink = pal.color(QPalette::Active, QPalette::Text);
        if (!enabled) {
            ground = pal.color(QPalette::Button);
            ink = pal.color(QPalette::Disabled, QPalette::Text);
        } else if (selected && list->hasFocus()) {
            ground = pal.color(QPalette::Active, QPalette::Highlight);
            ink = pal.color(QPalette::Active, QPalette::HighlightedText);
        } else if (selected) {
            ground = pal.color(QPalette::Button);
        }
        painter->fillRect(option.rect, ground);
        painter->setPen(ink);
        // The text starts kTextLeft pixels in, centred vertically on one line.
        const QRect text = option.rect.adjusted(kTextLeft, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
    }
};

}  // namespace

QString DvText(const std::string& bytes) { return ToDisplayText(bytes); }

QString DvCatalogLine(const char* key, int line) { return DvText(cmcGTex::Instance().GetLine(key, line)); }

std::string DvBytes(const QString& text) { return FromDisplayText(text); }

cuiDvList::cuiDvList(QWidget* parent) : QListWidget(parent)
{
    // The delegate's parent is this list, which is how paint reads its enabled and focus state.
    setItemDelegate(new DvListDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
}

void cuiDvList::SetItems(const std::vector<std::string>& items, int current)
{
    // clear and setCurrentRow send no currentRowChanged while the blocker lives.
    const QSignalBlocker block(this);
    clear();
    for (const std::string& item : items)
        addItem(DvText(item));
    // A current of -1 or past the end leaves no row chosen.
    if (current >= 0 && current < count())
        setCurrentRow(current);
    // The ground follows the enabled state, which changes with the items.
    viewport()->update();
}

void MakeDisplayEdit(QLineEdit* edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette pal = edit->palette();
    // The Button colour as Base gives the grey ground.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    edit->setPalette(pal);
}

void PlaceDvDialog(QDialog* dialog, QWidget* owner, int x, int y)
{
    // Sizing first lets the centring or the work-area check use the final size.
    dialog->adjustSize();
    if (x == -1 && y == -1) {
        // With -1, -1 and no owner the position is left to Qt.
        if (owner)
            CenterFormOver(dialog, owner);
        return;
    }
    dialog->move(x, y);
    KeepFormInWorkArea(dialog, owner);
}
