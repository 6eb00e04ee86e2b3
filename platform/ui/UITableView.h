#pragma once
// The table view: a scroll view of sections of rows, laid out top to bottom below the table header view. Row and
// header heights come from the delegate (or rowHeight / sectionHeaderHeight) when data is loaded: on the first
// layout, and on each reloadData. Cells exist only for the rows inside the bounds: layoutSubviews asks the data
// source for the rows that come into view and puts the cells of rows that leave it into the reuse queue of their
// identifier, from which dequeueReusableCellWithIdentifier hands them out again (a cell without an identifier is
// dropped). Cells are placed below the header views.
//
// Section headers are laid out at the table's width. In the plain style a header floats: while its section is on
// screen it stays at the top of the visible area, pushed up by the end of its section; in the grouped style
// headers scroll with their rows. A section's header height is the delegate's, else sectionHeaderHeight when the
// data source gives the section a title, else 0; the header view is the delegate's, else a label for the title.
//
// A tap that ends on a row (not on a control in it) selects the row — the cell selected, any other row
// deselected — and tells the delegate didSelectRowAtIndexPath; the cell is highlighted while the finger is down.

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableViewCell.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class UIColor;
class UITableView;

// "Let the table decide": what the delegate's height members answer by default.
inline constexpr double UITableViewAutomaticDimension = -1;

enum UITableViewStyle { UITableViewStylePlain, UITableViewStyleGrouped };

enum UITableViewCellSeparatorStyle {
    UITableViewCellSeparatorStyleNone,
    UITableViewCellSeparatorStyleSingleLine,
    UITableViewCellSeparatorStyleSingleLineEtched,
};

enum UITableViewScrollPosition {
    UITableViewScrollPositionNone,
    UITableViewScrollPositionTop,
    UITableViewScrollPositionMiddle,
    UITableViewScrollPositionBottom,
};

// Data source of a table (held weakly).
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(UITableView &tableView) { return 1; }
    virtual long numberOfRowsInSection(UITableView &tableView, long section) = 0;
    // Must give a cell (asserted).
    virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView &tableView,
                                                                   const NSIndexPath &indexPath) = 0;
    virtual std::optional<QString> titleForHeaderInSection(UITableView &tableView, long section)
    {
        return std::nullopt;
    }
};

// Delegate of a table (held weakly); it is also the table's scroll-view delegate.
class UITableViewDelegate : public UIScrollViewDelegate {
public:
    virtual double heightForRowAtIndexPath(UITableView &tableView, const NSIndexPath &indexPath)
    {
        return UITableViewAutomaticDimension;
    }
    virtual double heightForHeaderInSection(UITableView &tableView, long section)
    {
        return UITableViewAutomaticDimension;
    }
    virtual std::shared_ptr<UIView> viewForHeaderInSection(UITableView &tableView, long section) { return nullptr; }
    virtual void didSelectRowAtIndexPath(UITableView &tableView, const NSIndexPath &indexPath) {}
    virtual void didDeselectRowAtIndexPath(UITableView &tableView, const NSIndexPath &indexPath) {}
};

class UITableView : public UIScrollView {
public:
    NS_CLASS_NAME(UITableView)

    static constexpr double kDefaultRowHeight = 44;          // points
    static constexpr double kDefaultSectionHeaderHeight = 22; // points, plain style

    // initWithFrame:style:
    static std::shared_ptr<UITableView> create(CGRect frame = CGRectZero,
                                               UITableViewStyle style = UITableViewStylePlain);
    virtual void initWithFrame(CGRect frame, UITableViewStyle style);
    void initWithFrame(CGRect frame) override { initWithFrame(frame, UITableViewStylePlain); }

    UITableViewStyle style() const { return style_; }

    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
    std::shared_ptr<UITableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);

    UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle style) { separatorStyle_ = style; }
    std::shared_ptr<UIColor> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::shared_ptr<UIColor> color) { separatorColor_ = std::move(color); }
    UIEdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(UIEdgeInsets inset) { separatorInset_ = inset; }

    // Above the first section / below the last, at the table's width and their own heights.
    std::shared_ptr<UIView> tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    std::shared_ptr<UIView> tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<UIView> view);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // Forgets the cells and header views shown (cells go to the reuse queues), asks the data source and the
    // delegate again for counts and heights now, and lays out the cells at the next layout.
    void reloadData();
    // The counts as last loaded (loading first when needed).
    long numberOfSections();
    long numberOfRowsInSection(long section);

    // A cell of the queue for `identifier` (prepareForReuse sent), or null when the queue is empty.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const QString &identifier);

    // The cells on screen now, in index-path order, and their index paths.
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
    std::vector<NSIndexPath> indexPathsForVisibleRows() const;
    // The cell on screen for the row, or null.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath &indexPath) const;
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell &cell) const;
    // In the table's content coordinates.
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
    // The header view on screen for the section, or null.
    std::shared_ptr<UIView> headerViewForSection(long section) const;

    // Rectangles in content coordinates. A section runs from its header's top to its last row's bottom; the
    // header rectangle is where the header lies when it does not float.
    CGRect rectForSection(long section);
    CGRect rectForHeaderInSection(long section);
    CGRect rectForRowAtIndexPath(const NSIndexPath &indexPath);

    void scrollToRowAtIndexPath(const NSIndexPath &indexPath, UITableViewScrollPosition position, bool animated);

    std::optional<NSIndexPath> indexPathForSelectedRow() const { return selectedRow_; }
    // Selects without telling the delegate, as the platform does for selection in code.
    void selectRowAtIndexPath(const std::optional<NSIndexPath> &indexPath, bool animated,
                              UITableViewScrollPosition position);
    void deselectRowAtIndexPath(const NSIndexPath &indexPath, bool animated);

    void layoutSubviews() override;

    void touchesBegan(const UITouchSet &touches, UIEvent *event) override;
    void touchesMoved(const UITouchSet &touches, UIEvent *event) override;
    void touchesEnded(const UITouchSet &touches, UIEvent *event) override;
    void touchesCancelled(const UITouchSet &touches, UIEvent *event) override;

protected:
    friend class NSObject; // NSObject::make
    UITableView() = default;

private:
    struct Section {
        double top = 0;          // header's top, content coordinates
        double headerHeight = 0;
        std::vector<double> rowTops; // rows + 1 entries, from the section's first row; the last is its bottom
        double rowsTop() const { return top + headerHeight; }
        double bottom() const { return rowsTop() + rowTops.back(); }
        long rows() const { return long(rowTops.size()) - 1; }
    };

    void loadDataIfNeeded();
    void computeGeometry();
    void updateContentSize();
    void enqueueCell(const std::shared_ptr<UITableViewCell> &cell);
    void tileCells(CGRect visible);
    void tileHeaders(CGRect visible);
    CGRect floatingHeaderRect(long section) const;
    std::shared_ptr<UIView> makeHeaderView(long section);
    std::optional<NSIndexPath> indexPathForTouch(const UITouchSet &touches) const;
    bool isValid(const NSIndexPath &indexPath) const;

    UITableViewStyle style_ = UITableViewStylePlain;
    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> delegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_ = kDefaultSectionHeaderHeight;
    UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyleSingleLine;
    std::shared_ptr<UIColor> separatorColor_;
    UIEdgeInsets separatorInset_ = {0, 15, 0, 0};
    std::shared_ptr<UIView> tableHeaderView_;
    std::shared_ptr<UIView> tableFooterView_;
    bool allowsSelection_ = true;

    bool needsReload_ = true;
    std::vector<Section> sections_;
    double sectionsTop_ = 0;
    double sectionsBottom_ = 0;
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visibleCells_;
    std::map<long, std::shared_ptr<UIView>> headerViews_;
    std::map<QString, std::vector<std::shared_ptr<UITableViewCell>>> reuseQueues_;
    std::optional<NSIndexPath> selectedRow_;
    std::optional<NSIndexPath> touchedRow_;
};
