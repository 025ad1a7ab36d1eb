#pragma once

#include <functional>
#include <vector>

namespace mv::core
{
class CPoint;
}
namespace qe
{
class CSceneObject;
}

namespace game
{

// The numbered parts of a puzzle (buttons, keys, switches) in their index order, as the typed
// lookups give them (never null). A point hits the first part in that order that contains it, not
// the one drawn on top.
class CNumberedObjects
{
public:
    void Add(qe::CSceneObject* object) { m_Objects.push_back(object); }
    qe::CSceneObject* Get(int index) const;
    int GetCount() const { return int(m_Objects.size()); }
    const std::vector<qe::CSceneObject*>& GetAll() const { return m_Objects; }

    // The index of the first part containing the scene point, or -1; with `counts`, only the parts
    // it accepts take part.
    int FirstHit(const mv::core::CPoint& scenePoint,
                 const std::function<bool(const qe::CSceneObject&)>& counts = {}) const;
    // Shows the hand cursor when a part lies under the scene point; the part's index or -1.
    int ShowHandOver(const mv::core::CPoint& scenePoint,
                     const std::function<bool(const qe::CSceneObject&)>& counts = {}) const;

private:
    std::vector<qe::CSceneObject*> m_Objects;
};

} // namespace game
