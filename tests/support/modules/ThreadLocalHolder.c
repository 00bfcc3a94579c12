/* A library opened at run time with one thread-local pointer, as the OpenGL driver keeps its records
   per thread: the C library allocates each thread's block of it on the thread's first use. */

static __thread void* held;

/* The calling thread's block (allocated by this call if it is the thread's first use). */
void* ThisThreadsBlock(void)
{
    return (void*)&held;
}

void HoldInThisThread(void* pointer)
{
    held = pointer;
}

/* What the calling thread held, which it holds no longer. */
void* TakeFromThisThread(void)
{
    void* pointer = held;
    held = 0;
    return pointer;
}
