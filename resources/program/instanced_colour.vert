#version 330 core
// One instance of a shared mesh: its world transform comes per instance as
// three rows in uv0..uv2, its colour per vertex.
in vec4 vertex;
in vec4 colour;
in vec4 uv0;
in vec4 uv1;
in vec4 uv2;
uniform mat4 viewProj;
out vec4 vertexColour;
void main()
{
    mat4 world = mat4(uv0, uv1, uv2, vec4(0.0, 0.0, 0.0, 1.0));
    gl_Position = viewProj * (vertex * world);
    vertexColour = colour;
}
