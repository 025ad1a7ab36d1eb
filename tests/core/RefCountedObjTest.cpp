/*
 * Tests intrusive reference counting through boost::intrusive_ptr: the object is deleted only when
 * its last holder lets go, many holders keep it alive, and a copy-constructed object has a count
 * of its own. CProbe counts its destructions through the int it was given.
 */
#include "core/RefCountedObj.h"

#include <boost/intrusive_ptr.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace
{

class CProbe : public mv::misc::CRefCountedObj
{
public:
    explicit CProbe(int* deaths) : m_Deaths(deaths) {}
    ~CProbe() override { ++*m_Deaths; }

private:
    int* m_Deaths;
};

TEST(RefCountedObj, LastCountedPointerDeletesTheObject)
{
    int deaths = 0;
    boost::intrusive_ptr<CProbe> first(new CProbe(&deaths));
    boost::intrusive_ptr<CProbe> second = first;
    first.reset();
    EXPECT_EQ(deaths, 0);
    second.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(RefCountedObj, ManyHoldersDoNotFreeALiveObject)
{
    int deaths = 0;
    // One object with 300 holders in total. Shrinking to one holder must not delete it.
    std::vector<boost::intrusive_ptr<CProbe>> holders(1, boost::intrusive_ptr<CProbe>(new CProbe(&deaths)));
    for (int i = 0; i < 299; ++i)
        holders.push_back(holders.front());
    holders.resize(1);
    EXPECT_EQ(deaths, 0);
    holders.clear();
    EXPECT_EQ(deaths, 1);
}

TEST(RefCountedObj, ACopyStartsWithoutHolders)
{
    int deaths = 0;
    boost::intrusive_ptr<CProbe> original(new CProbe(&deaths));
    {
        // The copy's count starts at zero rather than copying the original's, so dropping its
        // single holder deletes only the copy.
        boost::intrusive_ptr<CProbe> copy(new CProbe(*original));
    }
    EXPECT_EQ(deaths, 1);
    original.reset();
    EXPECT_EQ(deaths, 2);
}

} // namespace
