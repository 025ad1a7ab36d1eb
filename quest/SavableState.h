#pragma once

namespace qe
{

// The owner of a level's state: asked to snapshot the whole game state when the level's scripts
// fall idle.
class CSavableState
{
public:
    virtual ~CSavableState() = default;
    // False when no snapshot can be taken now.
    virtual bool StoreState() = 0;
};

} // namespace qe
