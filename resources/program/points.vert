#version 330 core
in vec4 vertex;
in vec4 colour;
uniform mat4 worldViewProj;
out vec4 vertexColour;
void main()
{
    gl_Position = worldViewProj * vertex;
    vertexColour = colour;
}
