/*
 * Holds one process-wide movie control factory: CreateMovieControl calls it when set, else returns
 * null.
 */
#include "platform/MovieControl.h"

namespace plat
{

namespace
{

MovieControlFactory& Factory()
{
    static MovieControlFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<CMovieControl> CreateMovieControl()
{
    const MovieControlFactory& factory = Factory();
    return factory ? factory() : nullptr;
}

void SetMovieControlFactory(MovieControlFactory factory)
{
    Factory() = std::move(factory);
}

} // namespace plat
