/*
 * Links each neighbouring pair in turn; a list of fewer than two changes nothing.
 */
#include "forms/TabChain.h"

#include <QWidget>

namespace forms {

void setTabChain(const std::vector<QWidget*>& order)
{
    for (size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

} // namespace forms
