/*
 * Fills a combo box with the host's menu entries and reports the user's pick as an action. Each
 * entry is kept whole in the user data of its row, so the delegate that measures and paints the
 * rows and the handler of a choice read the same values. An opening popup is announced before it
 * is measured and shown, which lets a directly connected listener refill the rows first.
 */
#include <almanac/ui/ActionPopUp.h>
#include <outside/sundry/ShownNames.h>

#include <QAbstractItemView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace qz {

namespace {

constexpr int entryRole = Qt::UserRole;
constexpr int minimumCharacters = 22;

AlmanacActionPopupMenuItemData entryAt(const QModelIndex &index)
{
    return index.data(entryRole).value<AlmanacActionPopupMenuItemData>();
}

class EntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (entryAt(index).isSeparator)
            painter->fillRect(option.rect.x(), option.rect.center().y(), option.rect.width(), 1,
                              option.palette.light());
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return entryAt(index).isSeparator ? QSize(0, separatorHeight)
                                          : QStyledItemDelegate::sizeHint(option, index) + padding;
    }

protected:
    // An empty decoration indents the text and leaves the highlight the full width.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasDecoration;
        // Level 1 gives an indent of 14 pixels, and level 20 is capped to 15, which gives 210.
        option->decorationSize = {int(std::min(entryAt(index).indentLevel, deepestIndent)) * indentWidth, 1};
        option->showDecorationSelected = true;
    }

private:
    static constexpr int separatorHeight = 9;
    static constexpr int indentWidth = 14;
    static constexpr unsigned deepestIndent = 15;
    static constexpr QSize padding{12, 6};
};

} // namespace

ActionPopUp::ActionPopUp()
{
    setItemDelegate(new EntryDelegate(this));
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(minimumCharacters);
    // Qt emits activated for a choice by the user, so setCurrentIndex in setItems reports nothing.
    connect(this, &QComboBox::activated, this, [this](int row) {
        const auto entry = entryAt(model()->index(row, 0));
        Q_EMIT actionChosen(QZEventAction::create(entry.actionType, entry.actionUUID));
    });
}

void ActionPopUp::setItems(const QList<AlmanacActionPopupMenuItemData> &items, const QZEventAction &selected)
{
    clear();
    int selectedRow = -1;
    for (const AlmanacActionPopupMenuItemData &entry : items) {
        // The entry is not added yet, so count() is the row it will get.
        if (!entry.isSeparator && entry.actionType == selected.type() && entry.actionUUID == selected.actionUUID())
            selectedRow = count();
        addItem(shownName(entry.title, fontMetrics()), QVariant::fromValue(entry));
        // Without flags a row can be neither highlighted nor chosen. The cast relies on the model
        // that QComboBox creates by default.
        if (entry.isSeparator || !entry.isEnabled)
            static_cast<QStandardItemModel *>(model())->item(count() - 1)->setFlags(Qt::NoItemFlags);
    }
    // Qt makes the first row added to an empty box current, so -1 has to be set explicitly.
    setCurrentIndex(selectedRow);
}

void ActionPopUp::showPopup()
{
    Q_EMIT willPopUp();
    view()->setMinimumWidth(view()->sizeHintForColumn(0));
    QComboBox::showPopup();
}

void ActionPopUp::wheelEvent(QWheelEvent *event)
{
    // A stray turn of the wheel must not change what an event does.
    event->ignore();
}

} // namespace qz
