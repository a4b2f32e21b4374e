// The bottom of a chain of three libraries: A needs B, B needs C.
int preloadC()
{
    return 3;
}
