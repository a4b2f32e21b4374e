// Tops the chain: preloadC's 3 plus 2 plus 1 gives 6.
int preloadB();

int preloadA()
{
    return preloadB() + 1;
}
