#pragma once

#include "core/PointF.h"

#include <utility>
#include <vector>

namespace qe
{
class CSceneObject;
}

namespace game
{

// Pieces standing on places in some order, two of them swapped at a time: which piece stands on
// which place, and where a piece stands on its place. A place is known by its top-left corner; a
// piece stands with its own top-left corner there, whatever its size.
class CSwapOrder
{
public:
    // order[place] = the piece (0-based) standing on the place.
    explicit CSwapOrder(std::vector<int> order) : m_Order(std::move(order)) {}

    int GetSize() const { return int(m_Order.size()); }
    int At(int place) const { return m_Order[place]; }
    const std::vector<int>& GetOrder() const { return m_Order; }
    void Swap(int first, int second);
    bool IsHome(int place) const { return m_Order[place] == place; }
    bool IsAllHome() const;
    // Every piece onto its own place, as a solved puzzle shows them.
    void SendHome();
    // order[place] = the piece standing on the place from now on.
    void SetOrder(std::vector<int> order) { m_Order = std::move(order); }

    // The corner of each place: `pieces[p]`'s top-left corner where it stands at the start; a null
    // piece (a hole) gives (-1, -1) and is never moved.
    void TakeCorners(const std::vector<qe::CSceneObject*>& pieces);
    const mv::core::CPointF& GetCorner(int place) const { return m_Corners[place]; }
    // Centres pieces[order[p]] on place p's corner plus half the piece's size.
    void Arrange(const std::vector<qe::CSceneObject*>& pieces) const;

    // The top-left corner of a piece (its position is its centre).
    static mv::core::CPointF CornerOf(const qe::CSceneObject* piece);

private:
    std::vector<int> m_Order;
    std::vector<mv::core::CPointF> m_Corners;
};

} // namespace game
