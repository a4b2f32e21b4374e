// Adds 2 to preloadC's 3, so preloadA gets 5.
int preloadC();

int preloadB()
{
    return preloadC() + 2;
}
