#version 330 core
// Points of a fixed size in pixels, set by the material. The pass turns point
// size attenuation on only so that OGRE lets the program set the size.
in vec4 vertex;
uniform mat4 worldViewProj;
uniform float pointSize;
void main()
{
    gl_Position = worldViewProj * vertex;
    gl_PointSize = pointSize;
}
