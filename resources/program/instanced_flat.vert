#version 330 core
// One instance of a shared mesh in one colour (set by the fragment program).
in vec4 vertex;
in vec4 uv0;
in vec4 uv1;
in vec4 uv2;
uniform mat4 viewProj;
void main()
{
    mat4 world = mat4(uv0, uv1, uv2, vec4(0.0, 0.0, 0.0, 1.0));
    gl_Position = viewProj * (vertex * world);
}
