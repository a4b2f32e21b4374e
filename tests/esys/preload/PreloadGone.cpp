// A library that the broken plug-in needs but that no search path reaches.
int preloadGone()
{
    return 4;
}
